#pragma once

#include "app/TForm1.h"

#include <memory>

namespace drenolit {

class TForm10;
class TForm14;
class TForm17;
class TForm2;
class TForm7;
class TForm8;

// The program's windows, created once in the start-up order and kept until the program ends:
// the main window (which runs the splash and the start-up load), then the input form and the
// dialogs, all hidden.
class Program final
{
public:
    explicit Program(StartupOptions options = {});
    ~Program();
    Q_DISABLE_COPY_MOVE(Program)

    TForm1& mainWindow() const { return *m_form1; }
    TForm2& inputForm() const { return *m_form2; }
    TForm7& licence() const { return *m_form7; }
    TForm8& messageBox() const { return *m_form8; }
    TForm10& exported() const { return *m_form10; }
    TForm14& about() const { return *m_form14; }
    TForm17& exitConfirmation() const { return *m_form17; }

private:
    // The main window first: the others are its children and go before it.
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm7> m_form7;
    std::unique_ptr<TForm8> m_form8;
    std::unique_ptr<TForm10> m_form10;
    std::unique_ptr<TForm14> m_form14;
    std::unique_ptr<TForm17> m_form17;
};

} // namespace drenolit
