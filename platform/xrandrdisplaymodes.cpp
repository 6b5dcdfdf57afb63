// Display modes through XRandR on the primary output (or the first connected one).
#include "platform/displaymodes.h"

#include <QtGlobal>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>

namespace platform {
namespace {

// Stands in when there is no usable X display, so callers get an object in any case: no modes to
// choose from, and each change refused.
class NullDisplayModeBackend : public DisplayModeBackend {
public:
    QVector<DisplayMode> modes() override { return {}; }
    bool setMode(const DisplayMode &) override { return false; }
};

class XRandrDisplayModeBackend : public DisplayModeBackend {
public:
    // Takes over the connection, which the destructor closes; nobody else may close it.
    explicit XRandrDisplayModeBackend(Display *display) : m_display(display) {}
    ~XRandrDisplayModeBackend() override { XCloseDisplay(m_display); }

    QVector<DisplayMode> modes() override
    {
        QVector<DisplayMode> result;
        Resources res(m_display);
        if (!res.get)
            return result;
        // From here on the output info has to be freed by hand, while Resources frees itself on
        // return.
        XRROutputInfo *output = primaryOutput(res.get);
        if (!output)
            return result;
        const int bpp = bitsPerPixel();
        // An output lists only the ids of its modes; their sizes and timings are in the screen
        // resources, hence the search by id. The result keeps the output's order.
        for (int i = 0; i < output->nmode; ++i) {
            for (int j = 0; j < res.get->nmode; ++j) {
                const XRRModeInfo &info = res.get->modes[j];
                if (info.id != output->modes[i])
                    continue;
                DisplayMode m;
                m.width = int(info.width);
                m.height = int(info.height);
                const double dots = double(info.hTotal) * double(info.vTotal);
                // The refresh rate is the pixel clock divided by the pixels of a whole frame,
                // blanking included: 148500000 / (2200 * 1125) gives 60. A total of zero gives 0
                // instead of a division by zero.
                m.refreshRate = dots > 0 ? int(std::lround(double(info.dotClock) / dots)) : 0;
                m.bitsPerPixel = bpp;
                m.backendId = info.id;
                result.append(m);
            }
        }
        XRRFreeOutputInfo(output);
        return result;
    }

    // The mode is chosen by backendId alone, so it should come from modes(); width and height
    // matter only for the screen size set afterwards.
    bool setMode(const DisplayMode &mode) override
    {
        Resources res(m_display);
        if (!res.get)
            return false;
        RROutput outputId = 0;
        XRROutputInfo *output = primaryOutput(res.get, &outputId);
        if (!output)
            return false;
        bool ok = false;
        // A connected output without a CRTC is switched off; there is nothing to reconfigure, and
        // the answer is false.
        if (output->crtc) {
            XRRCrtcInfo *crtc = XRRGetCrtcInfo(m_display, res.get, output->crtc);
            if (crtc) {
                // Position and rotation are passed on as they were read, so that only the mode
                // changes.
                const Status s = XRRSetCrtcConfig(m_display, res.get, output->crtc, CurrentTime, crtc->x, crtc->y,
                                                  RRMode(mode.backendId), crtc->rotation, &outputId, 1);
                ok = s == RRSetConfigSuccess;
                if (ok && res.get->ncrtc == 1) {
                    // A lone screen shrinks with its mode, keeping its physical size.
                    const int screen = DefaultScreen(m_display);
                    XRRSetScreenSize(m_display, RootWindow(m_display, screen), mode.width, mode.height,
                                     DisplayWidthMM(m_display, screen), DisplayHeightMM(m_display, screen));
                }
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(output);
        // Xlib buffers its requests; this sends them and waits until the server has handled them.
        XSync(m_display, False);
        return ok;
    }

private:
    struct Resources {
        explicit Resources(Display *d) : get(XRRGetScreenResources(d, DefaultRootWindow(d))) {}
        ~Resources() { if (get) XRRFreeScreenResources(get); }
        XRRScreenResources *get;
    };

    // Returns the primary output if it is connected, else the first connected one, else null with
    // id 0. The caller frees the result. With A connected and B the connected primary, A is held
    // first, then freed when B is reached, and the loop ends.
    XRROutputInfo *primaryOutput(XRRScreenResources *res, RROutput *id = nullptr)
    {
        const RROutput primary = XRRGetOutputPrimary(m_display, DefaultRootWindow(m_display));
        XRROutputInfo *first = nullptr;
        RROutput firstId = 0;
        for (int i = 0; i < res->noutput; ++i) {
            XRROutputInfo *info = XRRGetOutputInfo(m_display, res, res->outputs[i]);
            if (!info)
                continue;
            if (info->connection == RR_Connected && (res->outputs[i] == primary || !first)) {
                if (first)
                    XRRFreeOutputInfo(first);
                first = info;
                firstId = res->outputs[i];
                if (res->outputs[i] == primary)
                    break;
                continue;
            }
            XRRFreeOutputInfo(info);
        }
        if (id)
            *id = firstId;
        return first;
    }

    int bitsPerPixel() const
    {
        const int depth = DefaultDepth(m_display, DefaultScreen(m_display));
        int count = 0;
        XPixmapFormatValues *formats = XListPixmapFormats(m_display, &count);
        // Depth and storage differ: a depth of 24 is commonly stored in 32 bits. The depth itself
        // serves if no format matches.
        int bpp = depth;
        for (int i = 0; i < count; ++i) {
            if (formats[i].depth == depth)
                bpp = formats[i].bits_per_pixel;
        }
        if (formats)
            XFree(formats);
        return bpp;
    }

    Display *m_display;
};

} // namespace

std::unique_ptr<DisplayModeBackend> createDisplayModeBackend()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::make_unique<NullDisplayModeBackend>();
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return std::make_unique<NullDisplayModeBackend>();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // The primary output can be queried only since RandR 1.3, so an older version gets the null
    // backend. The connection has no owner yet and must be closed here.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)
        || major < 1 || (major == 1 && minor < 3)) {
        XCloseDisplay(display);
        return std::make_unique<NullDisplayModeBackend>();
    }
    return std::make_unique<XRandrDisplayModeBackend>(display);
}

} // namespace platform
