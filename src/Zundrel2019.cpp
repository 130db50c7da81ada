#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VUV/AD (2019)"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VUV/AD (2019)"));
    window.setCentralWidget(new QMdiArea(&window));
    window.showMaximized();
    return app.exec();
}
