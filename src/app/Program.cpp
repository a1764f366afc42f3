#include "app/Program.h"

#include "app/Application.h"
#include "app/TForm10.h"
#include "app/TForm14.h"
#include "app/TForm17.h"
#include "app/TForm7.h"
#include "input/TForm2.h"
#include "store/ConnectionSettings.h"
#include "store/Installation.h"
#include "widgets/TForm8.h"

#include <QDir>
#include <QUrl>

namespace drenolit {

Program::Program(StartupOptions options) : m_form1(std::make_unique<TForm1>(std::move(options)))
{
    TForm1* main = m_form1.get();
    // A failed restore is shown and start-up goes on with the form as far as it got.
    m_form2 = std::make_unique<TForm2>(main->database(), main->results(), main, TForm2::Creation::DesignOnly);
    try {
        m_form2->FormCreate();
    } catch (...) {
        Application::showException(std::current_exception());
    }
    m_form7 = std::make_unique<TForm7>(main);
    m_form8 = std::make_unique<TForm8>(main);
    m_form10 = std::make_unique<TForm10>(main);
    // An installed program works in the user's folder (main.cpp went there): the box names it.
    const QString dataFolder = installation::sharedFolder().isEmpty() ? QString() : QDir::currentPath();
    m_form14 = std::make_unique<TForm14>(main, QUrl(AppSettings::load().supportSite), dataFolder);
    m_form17 = std::make_unique<TForm17>(main);
    m_form2->setMessageBox(m_form8.get());
    main->setWindows({m_form2.get(), m_form7.get(), m_form14.get(), m_form17.get(), m_form10.get()});
}

Program::~Program() = default;

} // namespace drenolit
