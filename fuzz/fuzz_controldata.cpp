// Data files handed to the control: any bytes read through setData (the
// control's open codes, "[@Chain]" reports, raw-line keeping) on a small
// table form must give a clean TRUE or FALSE. The first byte chooses the
// script's text code and archive mode.

#include "fuzzinput.h"

#include "control/core/tavrinxctrl.h"

#include <QFileInfo>

#include <cstdint>

namespace {

const char kForm[] =
    "@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n@CsvOutFg\n1\n\n"
    "@Font\n\"MS Gothic\",50\n\n@Distribute\nname,amount\n\n"
    "@Text\n\"name\",100,-100,900,-200,0,0,0,0,0,0,4,0\n\n"
    "@Table\n!\"colmCnt\",2\n!\"TytlcolmCnt\",2\n!\"WIDTH\",25\n!\"txt\",\"a\",\"b\"\n"
    "!\"len\",16,12\n!\"tytllen\",16,12\n!\"font\",0,0\n!\"pnt\",100,-300\n"
    "!\"endline\",1380\n!\"nextpnt\",100,-100\n!\"nextendline\",1680\n!\"TytlHi\",80\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const QString form = WriteFuzzInput(reinterpret_cast<const std::uint8_t *>(kForm),
                                               sizeof kForm - 1, QStringLiteral("form.qvf"));
    const std::uint8_t choice = data[0];
    const QString path = WriteFuzzInput(data + 1, size - 1, QStringLiteral("data.csv"));
    if (form.isEmpty() || path.isEmpty())
        return 0;
    CTavrinXCtrl control;
    control.Start();
    if (!control.open(form))
        return 0;
    static const char *const kCodes[] = {"SJIS", "EUC", "UTF8", "AUTO"};
    control.setCommand(QStringLiteral("csvdata"), QStringLiteral("CharSet"), QString(),
                       QString::fromLatin1(kCodes[choice % 4]), QString());
    if (choice & 4)
        control.setArchiveData(path);
    else
        control.setData(path);
    return 0;
}
