#include "keyboardgrab.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QX11Info>
#include <xcb/xcb.h>

namespace platform {
namespace {

// Drops the focus events a grab of ours makes, from the grab until its
// release has come back from the X server.
class GrabFocusFilter final : public QAbstractNativeEventFilter
{
public:
    static GrabFocusFilter &get()
    {
        static GrabFocusFilter f;
        return f;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, long *) override
    {
        if (!m_window || type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        const int t = e->response_type & 0x7f;
        if (t != XCB_FOCUS_IN && t != XCB_FOCUS_OUT)
            return false;
        const auto *f = static_cast<const xcb_focus_in_event_t *>(message);
        switch (f->mode) {
        case XCB_NOTIFY_MODE_GRAB:
        case XCB_NOTIFY_MODE_WHILE_GRABBED:
            return true;
        case XCB_NOTIFY_MODE_UNGRAB:
            // The grab window losing the focus again is the last of it.
            if (m_released && t == XCB_FOCUS_OUT && f->event == m_window)
                m_window = 0;
            return true;
        default:
            return false;
        }
    }
    void grab(xcb_window_t w)
    {
        if (!m_installed) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            m_installed = true;
        }
        m_window = w;
        m_released = false;
    }
    void release()
    {
        if (!m_window)
            return;
        m_released = true;
        // A release the server tells in another way (the window gone meanwhile):
        // focus events are told again before long all the same.
        const xcb_window_t w = m_window;
        QTimer::singleShot(2000, QCoreApplication::instance(), [this, w] {
            if (m_released && m_window == w)
                m_window = 0;
        });
    }

private:
    bool m_installed = false;
    bool m_released = false;
    xcb_window_t m_window = 0;
};

} // namespace

void grabKeyboardQuietly(QWidget *w)
{
    if (QX11Info::isPlatformX11())
        GrabFocusFilter::get().grab(xcb_window_t(w->window()->winId()));
    w->grabKeyboard();
}

void releaseKeyboardQuietly(QWidget *w)
{
    w->releaseKeyboard();
    if (QX11Info::isPlatformX11())
        GrabFocusFilter::get().release();
}

} // namespace platform
