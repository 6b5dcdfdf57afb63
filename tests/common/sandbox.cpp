// Linked into every test program: a test started by hand, outside
// tests/run-test.sh, still gets a home of its own (removed at exit), so it
// never reads or changes the settings, pictures or data of whoever runs it.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

std::string g_sandbox;

void removeSandbox()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_sandbox, ignored);
}

struct Sandbox
{
    Sandbox()
    {
        if (std::getenv("TEST_SANDBOX"))
            return; // run-test.sh made one already
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavri-test.XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort(); // never fall back to the real home
        g_sandbox = pattern;
        const char *folders[][2] = {{"HOME", "home"},           {"XDG_CONFIG_HOME", "config"},
                                    {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"},
                                    {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}};
        for (const auto &f : folders) {
            const std::string path = g_sandbox + "/" + f[1];
            std::filesystem::create_directories(path);
            setenv(f[0], path.c_str(), 1);
        }
        std::filesystem::permissions(g_sandbox + "/runtime", std::filesystem::perms::owner_all);
        setenv("TEST_SANDBOX", g_sandbox.c_str(), 1);
        std::atexit(removeSandbox);
    }
};

const Sandbox sandbox;

} // namespace
