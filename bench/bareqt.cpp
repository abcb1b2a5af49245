// A bare Qt program: a QGuiApplication made and left at once. The start-up
// figures of bench_invoice_pdf are read against it, the floor of any Qt
// program's start.
#include <QGuiApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return 0;
}
