#include "app/Application.h"
#include "app/Program.h"
#include "widgets/Style.h"

#include <memory>

int main(int argc, char* argv[])
{
    drenolit::Application app(argc, argv);
    drenolit::style::apply(app);

    std::unique_ptr<drenolit::Program> program;
    try {
        program = std::make_unique<drenolit::Program>();
    } catch (...) {
        // An error out of window creation is shown, and the program ends.
        drenolit::Application::showException(std::current_exception());
        return 1;
    }
    drenolit::Application::exec();
    return 0;
}
