#include "app/Application.h"

#include "store/NumberText.h"
#include "store/Version.h"
#include "widgets/Ui.h"

#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#ifdef DRENOLIT_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace drenolit {

namespace {

#ifdef DRENOLIT_HAVE_XCB
xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}
#endif

// On X11 Qt never sends an empty caption: it puts the program's name in its place. The windows
// whose caption is empty get an empty name on the window system, written here after Qt's.
void clearWindowSystemTitle([[maybe_unused]] QWidget* window)
{
#ifdef DRENOLIT_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->windowHandle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t utf8 = atom(connection, QByteArrayLiteral("UTF8_STRING"));
    const xcb_atom_t netName = atom(connection, QByteArrayLiteral("_NET_WM_NAME"));
    if (utf8 != XCB_ATOM_NONE && netName != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
#endif
}

// Keeps the window system's caption of every window equal to its windowTitle().
class CaptionKeeper final : public QObject
{
public:
    explicit CaptionKeeper(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(CaptionKeeper)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget->windowTitle().isEmpty() &&
                widget->testAttribute(Qt::WA_WState_Created))
                clearWindowSystemTitle(widget);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("drenolit"));
    // No display name: Qt would append it to every caption (" — Дренолит") and show it in place of
    // an empty one. The title is given where it is meant, as the caption of message boxes.
    setApplicationVersion(versionText());
    // The menu entry's name, which the desktop shows with the program's windows.
    setDesktopFileName(QStringLiteral("drenolit"));
    installEventFilter(new CaptionKeeper(this));
    // The program speaks Russian whatever the desktop's language: so do Qt's own texts (standard
    // buttons, the edits' context menus, the file and print dialogs) and their numbers and dates.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qt_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    number::useCNumbersInProcess();
}

QString Application::title()
{
    return ui::applicationTitle();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Handlers catch at their own boundary (widgets/Handler.h); reaching this is a handler
        // connected without it.
        if (ui::Recorder* recorder = ui::recorder())
            ++recorder->escaped;
        showException(std::current_exception());
    }
    // The handler ran and failed; the event must not travel on to another receiver.
    return true;
}

void Application::showException(const std::exception_ptr& error)
{
    ui::showException(error);
}

} // namespace drenolit
