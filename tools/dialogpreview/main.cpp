// dialogpreview: shows one of the designer's dialogs on a form, for a look
// at it or a grab of it, without the designer around it.
//
//   dialogpreview image-list FORM.qvf [--save OUT.qvf] [--grab OUT.png]
//   dialogpreview image-file FORM.qvf --mode 0|1 [--grab OUT.png]
//
// With --grab the dialog is shown, its first file selected (the preview
// draws it) and grabbed at its own size; nothing waits for a user. Without
// it the dialog runs modally. --save writes the form after the image list's
// OK (with --grab, after the grab the dialog is accepted as it is).

#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "ui/common/messageasker.h"
#include "ui/image/imagedialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <map>

namespace {

struct Options {
    QString form;
    QString save;
    QString grab;
    int mode = 0;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: dialogpreview image-list FORM.qvf [--save OUT.qvf] [--grab OUT.png]\n"
                 "       dialogpreview image-file FORM.qvf --mode 0|1 [--grab OUT.png]\n");
    return 2;
}

bool grabTo(QWidget &dialog, const QString &path)
{
    dialog.show();
    QApplication::processEvents();
    if (!dialog.grab().toImage().save(path, "PNG")) {
        std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int imageList(CShowCtrl &engine, const Options &o)
{
    CImageListDlg dialog(nullptr, engine);
    bool accepted = false;
    if (!o.grab.isEmpty()) {
        if (QTreeWidget *files = dialog.FileList(); files->topLevelItemCount() > 0)
            files->setCurrentItem(files->topLevelItem(0));
        if (!grabTo(dialog, o.grab))
            return 1;
        if (!o.save.isEmpty()) {
            dialog.accept();
            accepted = dialog.result() == QDialog::Accepted;
        }
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    for (const QString &name : dialog.failedFiles())
        std::fprintf(stderr, "dialogpreview: image not loaded: %s\n", qPrintable(name));
    if (accepted && !o.save.isEmpty() && !engine.WriteFormFile(o.save)) {
        std::fprintf(stderr, "dialogpreview: cannot write %s\n", qPrintable(o.save));
        return 1;
    }
    return 0;
}

int imageFile(CShowCtrl &engine, const Options &o)
{
    CImageFileSelDlg dialog(nullptr, engine, o.mode);
    if (!o.grab.isEmpty()) {
        if (dialog.List()->count() > 0)
            dialog.List()->setCurrentRow(0);
        return grabTo(dialog, o.grab) ? 0 : 1;
    }
    if (dialog.exec() == QDialog::Accepted)
        std::printf("%s\n", qPrintable(o.mode == 0 ? dialog.FileName() : dialog.Id()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 3)
        return usage();
    const std::map<QString, std::function<int(CShowCtrl &, const Options &)>> dialogs{
        {QStringLiteral("image-list"), imageList},
        {QStringLiteral("image-file"), imageFile},
    };
    const auto dialog = dialogs.find(args.at(1));
    if (dialog == dialogs.end())
        return usage();
    Options o;
    o.form = args.at(2);
    for (int i = 3; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (i + 1 >= args.size())
            return usage();
        if (a == QStringLiteral("--save")) {
            o.save = args.at(++i);
        } else if (a == QStringLiteral("--grab")) {
            o.grab = args.at(++i);
        } else if (a == QStringLiteral("--mode")) {
            bool ok = false;
            o.mode = args.at(++i).toInt(&ok);
            if (!ok)
                return usage();
        } else {
            return usage();
        }
    }
    if (o.mode != 0 && o.mode != 1)
        return usage();
    QApplication app(argc, argv);
    if (!o.grab.isEmpty()) {
        // Nobody is there to read a message box: the messages go to stderr.
        uicommon::SetMessageAsker([](QWidget *, const QString &, const QString &text) {
            std::fprintf(stderr, "dialogpreview: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
        });
    }
    o.form = QFileInfo(o.form).absoluteFilePath();
    RegisterObjectKinds();
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    if (!QFileInfo(o.form).isFile() || engine.OpenForm(nullptr, o.form) != 1) {
        std::fprintf(stderr, "dialogpreview: cannot open the form %s\n", qPrintable(o.form));
        return 1;
    }
    return dialog->second(engine, o);
}
