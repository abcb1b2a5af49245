// The designer's start to its first paint: KQEditor opening the largest
// sample form (samples/forms, packed by formtool) and painting its main
// window into an image (--grab), against a bare Qt main window shown and
// painted the same way (bench_barewindow), both whole processes in turns,
// offscreen and, where Xvfb is installed, on a virtual X display: one server
// started before the runs and left running through them, so that no run
// carries a server's start.
// The bare window paints the first 30 texts of the form in their faces (the
// installed ones the designer draws them with), so that both programs pay for
// the first use of the same Japanese faces.
// Prints the time from the start until the image is written (seen through
// inotify, so that neither program carries a probe) and to the program's
// end, medians with their smallest and largest, and the ratio pair by pair.
// With --instructions=1 it also counts, by callgrind, the instructions of
// each up to its window painted (before the image is encoded) and up to the
// point the program leaves its event loop (the image written), which do not
// depend on the machine's load.
//
// Target: the designer at most 1.3 times the bare window.
//
//   bench_designer_start [--repetitions=N] [--instructions=1] [--smoke]
#include "bench/benchchild.h"
#include "platform/fontsubst.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

QString BenchDesignerPath();
QString BenchBareWindowPath();
QString BenchFormtoolPath();
QString BenchSamplesPath();

namespace {

// The lines of Japanese text the bare window paints: the first 30 texts of the
// form's static and data text objects in the order they stand in its file,
// each with its object's face, point size and weight, written one a line as
// "family<TAB>points<TAB>bold<TAB>text". The form file is the sample's text
// form (UTF-8): a quoted text, the four corners, then the font's number in
// its @Font list.
constexpr int kBareLines = 30;

// The quoted text at the start of `line` and the fields after it.
bool splitObjectLine(const QString &line, QString &text, QStringList &fields)
{
    if (!line.startsWith(QLatin1Char('"')))
        return false;
    const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
    if (close < 0)
        return false;
    text = line.mid(1, close - 1);
    fields = line.mid(close + 1).split(QLatin1Char(','));
    if (!fields.isEmpty() && fields.first().isEmpty())
        fields.removeFirst();
    return true;
}

bool writeBareLines(const QString &form, const QString &out)
{
    QFile in(form);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text) || in.size() > (16 << 20))
        return false;
    struct Face {
        QString family;
        int points = 10;
        bool bold = false;
    };
    std::vector<Face> faces;
    QStringList lines;
    QString section;
    const QStringList formLines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    for (QString line : formLines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('@'))) {
            section = line;
            continue;
        }
        QString text;
        QStringList fields;
        if (!splitObjectLine(line, text, fields))
            continue;
        if (section == QLatin1String("@Font")) {
            // The installed face the designer draws the form's face with.
            Face face{platform::substituteFontFamily(text), fields.value(0).toInt(),
                      fields.contains(QStringLiteral("B"))};
            if (face.points <= 0 || face.points > 200)
                face.points = 10;
            faces.push_back(face);
        } else if ((section == QLatin1String("@Static") || section == QLatin1String("@Text"))
                   && lines.size() < kBareLines && fields.size() > 4) {
            const int font = fields[4].toInt();
            const Face face = font >= 0 && size_t(font) < faces.size() ? faces[size_t(font)]
                                                                        : Face{};
            lines << face.family + QLatin1Char('\t') + QString::number(face.points)
                         + QLatin1Char('\t') + QLatin1Char(face.bold ? '1' : '0')
                         + QLatin1Char('\t') + text;
        }
    }
    QFile file(out);
    if (lines.size() != kBareLines || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') > 0;
}

// The largest form of the sample set.
QString largestSample()
{
    const QFileInfoList forms = QDir(BenchSamplesPath() + QStringLiteral("/forms"))
                                    .entryInfoList({QStringLiteral("*.txt")}, QDir::Files,
                                                   QDir::Size);
    return forms.isEmpty() ? QString() : forms.first().absoluteFilePath();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Timed {
    bool ok = false;
    double painted = 0;   // seconds until the image was written
    double ended = 0;     // seconds until the program ended
};

// Runs `args`, which write `image` once their window is painted; the image's
// folder is watched for the file's closing after a write.
Timed timedRun(const std::vector<std::string> &args, const std::string &image)
{
    Timed t;
    std::remove(image.c_str());
    const std::string folder = QFileInfo(QString::fromStdString(image)).absolutePath()
                                   .toStdString();
    const std::string name = QFileInfo(QString::fromStdString(image)).fileName().toStdString();
    const int notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify < 0 || inotify_add_watch(notify, folder.c_str(), IN_CLOSE_WRITE) < 0) {
        if (notify >= 0)
            ::close(notify);
        return t;
    }
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        ::close(notify);
        return t;
    }
    alignas(inotify_event) char buffer[4096];
    while (t.painted == 0) {
        pollfd ready{notify, POLLIN, 0};
        if (::poll(&ready, 1, 5) > 0) {
            const ssize_t n = ::read(notify, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len && name == event->name)
                    t.painted = secondsSince(start);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        siginfo_t exited{};
        if (t.painted == 0
            && (waitid(P_PID, id_t(pid), &exited, WEXITED | WNOHANG | WNOWAIT) != 0
                || exited.si_pid != 0))
            break;
    }
    ::close(notify);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return t;
    t.ended = secondsSince(start);
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && t.painted > 0;
    return t;
}

// The instructions callgrind counts for `args`: up to the image's encoding
// (the window painted and grabbed) and up to their leaving the event loop
// (QCoreApplication::exit, called once the image is written); -1 when
// valgrind is missing or a count cannot be read. Both programs write the
// same kind of image, but its encoding costs by what it shows, not by the
// start: a blank window's image is most of the bare program's instructions.
struct Instructions {
    double painted = -1;
    double written = -1;
};

Instructions instructionsToPaint(const std::vector<std::string> &args, const QString &folder)
{
    const QString out = folder + QStringLiteral("/cg");
    std::vector<std::string> run{"/usr/bin/env", "valgrind", "--tool=callgrind",
                                 "--dump-before=*QPixmap::save*",
                                 "--dump-before=*QCoreApplication::exit*",
                                 "--callgrind-out-file=" + out.toStdString()};
    run.insert(run.end(), args.begin(), args.end());
    for (const QString &old : QDir(folder).entryList({QStringLiteral("cg*")}, QDir::Files))
        QFile::remove(folder + QLatin1Char('/') + old);
    const int null = ::open("/dev/null", O_WRONLY);
    const int saved = dup(STDERR_FILENO);
    if (null >= 0)
        dup2(null, STDERR_FILENO);
    const benchchild::Run r = benchchild::RunChild(run);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (null >= 0)
        ::close(null);
    Instructions counted;
    if (!r.ok)
        return counted;
    // The first part dumped holds what ran before the image was encoded,
    // the second its encoding and writing.
    const double before = benchchild::CallgrindTotal((out + QStringLiteral(".1")).toStdString());
    const double encoding = benchchild::CallgrindTotal((out + QStringLiteral(".2")).toStdString());
    if (before > 0 && encoding > 0) {
        counted.painted = before;
        counted.written = before + encoding;
    }
    return counted;
}

// "WxH" of a PNG image, read from its header; empty when it is not one.
std::string pngSize(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    auto word = [&](int at) {
        return (quint32(quint8(head[at])) << 24) | (quint32(quint8(head[at + 1])) << 16)
               | (quint32(quint8(head[at + 2])) << 8) | quint32(quint8(head[at + 3]));
    };
    const quint32 w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384)
        return {};
    return std::to_string(w) + "x" + std::to_string(h);
}

// An X server of its own (Xvfb) for the runs on a real display protocol:
// started once, its display number read from the descriptor it writes it
// to once it accepts clients, ended with the benchmark.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int fds[2];
        if (server.isEmpty() || pipe(fds) != 0)
            return;
        const std::string path = server.toStdString();
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            // The server ends with the benchmark, however it ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execl(path.c_str(), path.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp",
                  "-screen", "0", "1920x1080x24", static_cast<char *>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return;
        }
        // The number arrives once the server is ready; nothing within ten
        // seconds is a server that will not start.
        std::string number;
        for (char c = 0;;) {
            pollfd ready{fds[0], POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0 || ::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            m_display = ":" + number;
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", or empty when no server runs.
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int repetitions =
        smoke ? 1 : benchchild::IntArgument(argc, argv, "--repetitions", 7, 1);
    const bool instructions =
        !smoke && benchchild::IntArgument(argc, argv, "--instructions", 0, 0) != 0;
    const std::string designer = BenchDesignerPath().toStdString();
    const std::string bare = BenchBareWindowPath().toStdString();
    if (designer.empty() || !QFileInfo(QString::fromStdString(designer)).isExecutable()) {
        std::fprintf(stderr, "bench_designer_start: KQEditor was not built\n");
        return smoke ? 0 : 1;
    }
    QTemporaryDir work;
    const QString sample = largestSample();
    const QString form = work.filePath(QFileInfo(sample).completeBaseName() + ".qvf");
    if (sample.isEmpty()
        || !benchchild::RunChild({BenchFormtoolPath().toStdString(), "pack",
                                  sample.toStdString(), form.toStdString()})
                .ok) {
        std::fprintf(stderr, "bench_designer_start: the sample form could not be packed\n");
        return 1;
    }
    const QString textLines = work.filePath(QStringLiteral("lines.txt"));
    if (!writeBareLines(sample, textLines)) {
        std::fprintf(stderr, "bench_designer_start: %d texts could not be read from %s\n",
                     kBareLines, qPrintable(sample));
        return 1;
    }
    const std::string image = work.filePath(QStringLiteral("grab.png")).toStdString();
    std::vector<const char *> displays{"offscreen"};
    const VirtualDisplay xvfb;
    if (!xvfb.display().empty())
        displays.push_back("Xvfb");
    else if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        std::printf("Xvfb: not installed, offscreen only\n");
    else
        std::printf("Xvfb: the server did not start, offscreen only\n");
    // The designer's settings of its own, so that every run starts alike.
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    const std::vector<std::string> ourArgs{designer, "--grab", image, form.toStdString()};
    const std::vector<std::string> bareCommand{bare, "--grab", image, "--lines",
                                               textLines.toStdString()};
    int failures = 0;
    for (const char *display : displays) {
        const bool offscreen = std::strcmp(display, "offscreen") == 0;
        qputenv("QT_QPA_PLATFORM", offscreen ? "offscreen" : "xcb");
        if (!offscreen)
            qputenv("DISPLAY", xvfb.display().c_str());
        // A first run of the designer, not counted: the size its window takes
        // on this display is the bare window's.
        std::vector<std::string> bareArgs = bareCommand;
        if (!timedRun(ourArgs, image).ok) {
            std::fprintf(stderr, "bench_designer_start: the designer failed on %s\n", display);
            ++failures;
            continue;
        }
        if (const std::string size = pngSize(image); !size.empty())
            bareArgs.insert(bareArgs.end(), {"--size", size});
        std::vector<double> ourPaint, barePaint, paintRatio, ourEnd, bareEnd, endRatio;
        for (int r = 0; r < repetitions; ++r) {
            const Timed runA = timedRun(ourArgs, image);
            const Timed runB = timedRun(bareArgs, image);
            if (!runA.ok || !runB.ok) {
                std::fprintf(stderr, "bench_designer_start: a run failed on %s\n", display);
                ++failures;
                break;
            }
            ourPaint.push_back(runA.painted * 1000);
            barePaint.push_back(runB.painted * 1000);
            paintRatio.push_back(runA.painted / runB.painted);
            ourEnd.push_back(runA.ended * 1000);
            bareEnd.push_back(runB.ended * 1000);
            endRatio.push_back(runA.ended / runB.ended);
        }
        if (paintRatio.empty())
            continue;
        auto print = [&](const char *what, const std::vector<double> &ours,
                         const std::vector<double> &base, const std::vector<double> &ratios) {
            const benchchild::Spread a = benchchild::SpreadOf(ours);
            const benchchild::Spread b = benchchild::SpreadOf(base);
            const benchchild::Spread q = benchchild::SpreadOf(ratios);
            std::printf("%s, %s, %s: designer %.0f ms (%.0f-%.0f), bare main window %.0f ms "
                        "(%.0f-%.0f): x%.2f (%.2f-%.2f), medians of %d paired runs\n",
                        display, qPrintable(QFileInfo(sample).fileName()), what, a.median,
                        a.min, a.max, b.median, b.min, b.max, q.median, q.min, q.max,
                        int(ratios.size()));
        };
        print("start to first paint (target at most x1.3)", ourPaint, barePaint, paintRatio);
        print("start to exit", ourEnd, bareEnd, endRatio);
        if (instructions) {
            const QString folder = work.path();
            const Instructions ours = instructionsToPaint(ourArgs, folder);
            const Instructions base = instructionsToPaint(bareArgs, folder);
            if (ours.painted > 0 && base.painted > 0) {
                std::printf("%s, instructions to the window painted, before its image is "
                            "encoded (callgrind): designer %.1f M, bare main window %.1f M: "
                            "x%.2f\n",
                            display, ours.painted / 1e6, base.painted / 1e6,
                            ours.painted / base.painted);
                std::printf("%s, instructions to the image written (callgrind): designer "
                            "%.1f M, bare main window %.1f M: x%.2f\n",
                            display, ours.written / 1e6, base.written / 1e6,
                            ours.written / base.written);
            } else
                std::printf("%s, instructions: not counted (valgrind not found)\n",
                            display);
        }
    }
    return failures == 0 ? 0 : 1;
}
