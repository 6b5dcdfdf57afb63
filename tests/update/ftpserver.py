#!/usr/bin/python3
"""A loopback FTP server for the update client's tests and benchmarks.

Serves a folder read-only to one user on a free port (or --port) and prints, one per
line: "PORT <n>", "ROOT <folder>", "USER <name>", "PASSWORD <word>", "READY",
then "CMD <line>" for every command the server receives. It exits when its
standard input is closed. Without --root it serves a new temporary folder;
without --user/--password it makes them up.
"""
import argparse
import logging
import os
import secrets
import shutil
import sys
import tempfile
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--root")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--quiet", action="store_true", help="do not print the commands")
    parser.add_argument("--size-reply", choices=["real", "none", "half"], default="real",
                        help="what SIZE answers: the real size, a refusal, or half the size")
    args = parser.parse_args()

    own_root = not args.root
    root = args.root or tempfile.mkdtemp(prefix="ftpserver.")
    user = args.user or "u" + secrets.token_hex(4)
    password = args.password or secrets.token_hex(8)

    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            if not args.quiet:
                print("CMD " + line, flush=True)
            super().pre_process_command(line, cmd, arg)

        def ftp_SIZE(self, path):
            if args.size_reply == "none":
                self.respond("550 SIZE not available.")
            elif args.size_reply == "half":
                try:
                    size = self.run_as_current_user(self.fs.getsize, path)
                except OSError:
                    self.respond("550 No such file.")
                    return
                self.respond("213 %d" % (size // 2))
            else:
                super().ftp_SIZE(path)

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0
    try:
        server = FTPServer((args.host, args.port), Handler)
    except OSError as error:
        print("ERROR " + str(error), flush=True)
        sys.exit(1)

    for line in ("PORT %d" % server.address[1], "ROOT " + root, "USER " + user,
                 "PASSWORD " + password, "READY"):
        print(line, flush=True)

    def wait_for_eof():
        sys.stdin.read()
        if own_root:
            shutil.rmtree(root, ignore_errors=True)
        os._exit(0)

    threading.Thread(target=wait_for_eof, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
