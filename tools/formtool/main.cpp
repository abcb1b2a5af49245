// formtool: the developer's command-line tool for form files.
#include "engine/engine.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: formtool --version\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return usage();
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("formtool %s\n", engine::versionText().toUtf8().constData());
        return 0;
    }
    return usage();
}
