// Entry of the lorvane executable: answers --version, else opens the main window.
#include <QApplication>
#include <QTextStream>

#include "Lorvane/app/MainWindow.h"
#include "TamselUI/TextStyle.h"

namespace {

bool asksForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--version") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (asksForVersion(argc, argv)) {
        QTextStream(stdout) << "Lorvane " << LORVANE_VERSION << '\n';
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    QApplication::setApplicationVersion(QStringLiteral(LORVANE_VERSION));
    QApplication::setFont(tamsel::interfaceFont());
    lorvane::MainWindow window;
    window.show();
    return QApplication::exec();
}
