/*
 * Stands in for PDF, Excel and HTML output and turns requests into lines of text. The three
 * classes write through a shared pointer, so a test that gives them one log sees their calls in a
 * single sequence, told apart by the prefixes pdf:, excel: and html:. Small helpers give numbers,
 * advances and regions a fixed text form. Apart from two operations that also run their base
 * class, nothing is drawn or written, and results are mainly fixed values. A little state is kept
 * beside the log: the objects selected into PDF and the text colour of HTML.
 */
#pragma once
// Back ends of the drawing device that log every call they receive, so that
// tests can see which back end a device call reached and with what. Each
// operation of the three interfaces is overridden and logged under its own
// name; an operation the device stops routing therefore fails the routing
// table instead of passing unseen.

#include "engine/device/backends.h"
#include "platform/dc/recordingdc.h"

#include <QStringList>

#include <memory>

// Plain text is enough to compare both the order of calls and their arguments. Nothing clears the
// list by itself, so a test that wants just the later calls has to empty it.
struct CallLog {
    QStringList calls;
    void add(const QString &line) { calls << line; }
    // Compares the start of the line only. "pdf:LineTo" therefore also matches pdf:LineToPoint,
    // and adding the opening bracket keeps the two apart.
    bool has(const QString &prefix) const
    {
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                return true;
        return false;
    }
    // The calls that start with a prefix, in order.
    QStringList starting(const QString &prefix) const
    {
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
};

namespace recordingbackends {

// Takes long long so that int and LONG values can be mixed in one braced list without a narrowing
// error. {3, -4} gives "3,-4".
inline QString numbers(std::initializer_list<long long> values)
{
    QStringList parts;
    for (long long v : values)
        parts << QString::number(v);
    return parts.join(u',');
}

// A dash means that no advances were passed, which differs from "[]" for an empty text with an
// array. Otherwise one number is read for each UTF-16 unit, so the array must be at least as long
// as the text: "ab" with 5 and 7 gives "[5 7]".
inline QString advancesText(const QString &text, const int *advances)
{
    if (!advances)
        return QStringLiteral("-");
    QStringList parts;
    for (qsizetype i = 0; i < text.size(); ++i)
        parts << QString::number(advances[i]);
    return u'[' + parts.join(u' ') + u']';
}

// Logs the bounding box, so two regions of different shape with the same box look alike in the
// log. A null region has its own word, which keeps it apart from an empty box.
inline QString regionText(const CRgn *region)
{
    RECT box{};
    if (!region)
        return QStringLiteral("null");
    region->GetRgnBox(&box);
    return platform::describeRect(&box);
}

} // namespace recordingbackends

// Records the PDF side. Calls that draw answer 1 as if they had worked, with the exception of
// GradientFill and StretchDIBits, while queries and settings mainly answer 0 or an empty value.
class RecordingPdf : public CPdfDC
{
public:
    explicit RecordingPdf(std::shared_ptr<CallLog> log) : m_log(std::move(log)) {}
    // Shows when the back end is destroyed. The shared pointer keeps the log alive, so the line
    // can still be read after the object is gone.
    ~RecordingPdf() override { m_log->add("pdf:~"); }

    // Holds the full description of each selected object in call order, because the log line gives
    // just its kind.
    std::vector<GDIOBJINFO> selected;

    void SelectObject(const GDIOBJINFO &info) override
    {
        selected.push_back(info);
        m_log->add(QStringLiteral("pdf:SelectObject(kind=%1)").arg(info.kind));
    }
    void StockObjectInfo(int index, GDIOBJINFO *info) override
    {
        m_log->add(QStringLiteral("pdf:StockObjectInfo(%1)").arg(index));
        // The caller needs the description of the stock object filled in, so this goes on to the
        // real implementation after logging.
        CPdfDC::StockObjectInfo(index, info);
    }
    COLORREF SetTextColor(COLORREF c) override
    {
        m_log->add("pdf:SetTextColor(" + platform::hexColor(c) + ")");
        // A fixed colour other than 0, so a test can tell whether the device hands on the result
        // of this back end.
        return 0x123456;
    }
    COLORREF SetBkColor(COLORREF c) override
    {
        m_log->add("pdf:SetBkColor(" + platform::hexColor(c) + ")");
        return 0;
    }
    int SetMapMode(int mode) override
    {
        m_log->add(QStringLiteral("pdf:SetMapMode(%1)").arg(mode));
        return 1;
    }
    // These four settings differ in name only and share one helper that logs them and returns 0.
    int SetBkMode(int mode) override { return logged("SetBkMode", mode); }
    int SetROP2(int mode) override { return logged("SetROP2", mode); }
    int SetPolyFillMode(int mode) override { return logged("SetPolyFillMode", mode); }
    int SetStretchBltMode(int mode) override { return logged("SetStretchBltMode", mode); }
    COLORREF GetBkColor() const override
    {
        // Logging from a const method works because the pointer is const here, not the log it
        // points to.
        m_log->add("pdf:GetBkColor");
        return 0;
    }
    int GetBkMode() const override
    {
        m_log->add("pdf:GetBkMode");
        return 0;
    }
    int GetMapMode() const override
    {
        m_log->add("pdf:GetMapMode");
        return 0;
    }
    int GetDeviceCaps(int index) const override
    {
        m_log->add(QStringLiteral("pdf:GetDeviceCaps(%1)").arg(index));
        // Reports 720 dots per inch across. Any other index gives 0, the vertical resolution
        // included, so code that divides by another value must not run against this back end.
        return index == LOGPIXELSX ? 720 : 0;
    }
    SIZE GetExtent() const override
    {
        m_log->add("pdf:GetExtent");
        return {};
    }
    SIZE SetViewportExt(int cx, int cy) override
    {
        m_log->add("pdf:SetViewportExt(" + recordingbackends::numbers({cx, cy}) + ")");
        return {};
    }
    SIZE SetWindowExt(int cx, int cy) override
    {
        m_log->add("pdf:SetWindowExt(" + recordingbackends::numbers({cx, cy}) + ")");
        return {};
    }
    POINT GetWindowOrg() const override
    {
        m_log->add("pdf:GetWindowOrg");
        return {};
    }
    POINT SetWindowOrg(int x, int y) override
    {
        m_log->add("pdf:SetWindowOrg(" + recordingbackends::numbers({x, y}) + ")");
        return {};
    }
    POINT SetWindowOrgPoint(POINT p) override
    {
        m_log->add("pdf:SetWindowOrgPoint(" + recordingbackends::numbers({p.x, p.y}) + ")");
        return {};
    }
    // The rectangle is logged and left as it is, so the caller goes on with untransformed
    // coordinates. The same holds for the other three conversions below.
    BOOL DPtoLP(RECT *rect) const override
    {
        m_log->add("pdf:DPtoLP(" + platform::describeRect(rect) + ")");
        return 0;
    }
    void DPtoLPSize(SIZE *size) const override
    {
        // The size is read for the log line, so it must not be null.
        m_log->add("pdf:DPtoLPSize(" + recordingbackends::numbers({size->cx, size->cy}) + ")");
    }
    BOOL LPtoDP(POINT *points, int count) const override
    {
        m_log->add("pdf:LPtoDP(" + platform::describePoints(points, count) + ")");
        return 0;
    }
    BOOL LPtoDPRect(RECT *rect) const override
    {
        m_log->add("pdf:LPtoDPRect(" + platform::describeRect(rect) + ")");
        return 0;
    }
    // The rectangle is not written and does not appear in the log. A caller must not count on
    // finding a box in it.
    int GetClipBox(RECT *rect) const override
    {
        (void)rect;
        m_log->add("pdf:GetClipBox");
        return 0;
    }
    int SelectClipRgn(const CRgn *region) override
    {
        m_log->add("pdf:SelectClipRgn(" + recordingbackends::regionText(region) + ")");
        // The same answer for a null region as for a real one; the log line tells which it was.
        return SIMPLEREGION;
    }
    POINT MoveTo(int x, int y) override
    {
        m_log->add("pdf:MoveTo(" + recordingbackends::numbers({x, y}) + ")");
        return {};
    }
    // Has a name of its own in the log, so a test can see whether the device used the point form
    // or the two-number form.
    POINT MoveToPoint(POINT p) override
    {
        m_log->add("pdf:MoveToPoint(" + recordingbackends::numbers({p.x, p.y}) + ")");
        return {};
    }
    BOOL LineTo(int x, int y) override
    {
        m_log->add(QStringLiteral("pdf:LineTo(%1,%2)").arg(x).arg(y));
        return 1;
    }
    BOOL LineToPoint(POINT p) override
    {
        m_log->add("pdf:LineToPoint(" + recordingbackends::numbers({p.x, p.y}) + ")");
        return 1;
    }
    BOOL Polyline(const POINT *points, int count) override
    {
        m_log->add("pdf:Polyline(" + platform::describePoints(points, count) + ")");
        return 1;
    }
    BOOL Polygon(const POINT *points, int count) override
    {
        m_log->add("pdf:Polygon(" + platform::describePoints(points, count) + ")");
        return 1;
    }
    BOOL Rectangle(int l, int t, int r, int b) override
    {
        // Chained arg calls fill the lowest marker that is left, so the order of the calls must
        // match left, top, right, bottom.
        m_log->add(QStringLiteral("pdf:Rectangle(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
        return 1;
    }
    BOOL RectangleRect(const RECT *r) override
    {
        m_log->add("pdf:RectangleRect(" + platform::describeRect(r) + ")");
        return 1;
    }
    BOOL RoundRect(const RECT *r, int w, int h) override
    {
        m_log->add("pdf:RoundRect(" + platform::describeRect(r) + ","
                   + recordingbackends::numbers({w, h}) + ")");
        return 1;
    }
    BOOL Ellipse(const RECT *r) override
    {
        m_log->add("pdf:Ellipse(" + platform::describeRect(r) + ")");
        return 1;
    }
    // The two end points are logged as given, after the rectangle.
    BOOL Arc(const RECT *r, int x1, int y1, int x2, int y2) override
    {
        m_log->add("pdf:Arc(" + platform::describeRect(r) + ","
                   + recordingbackends::numbers({x1, y1, x2, y2}) + ")");
        return 1;
    }
    // Unlike Arc, the two end points are left out of the line, so a test cannot check them here.
    BOOL Pie(const RECT *r, int, int, int, int) override
    {
        m_log->add("pdf:Pie(" + platform::describeRect(r) + ")");
        return 1;
    }
    // The brush is not logged; a test can see where was filled but not with what.
    void FillRect(const RECT *rect, const CBrush *) override
    {
        m_log->add("pdf:FillRect(" + platform::describeRect(rect) + ")");
    }
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c) override
    {
        m_log->add("pdf:FillSolidRect(" + recordingbackends::numbers({x, y, cx, cy}) + ","
                   + platform::hexColor(c) + ")");
    }
    BOOL TextOut(int x, int y, const QString &text) override
    {
        // The text is put in last. Were it put in earlier, a marker such as %2 inside it would be
        // replaced by a later argument.
        m_log->add(QStringLiteral("pdf:TextOut(%1,%2,%3)").arg(x).arg(y).arg(text));
        return 1;
    }
    BOOL CallTextOut(int x, int y, const QString &text) override
    {
        m_log->add(QStringLiteral("pdf:CallTextOut(%1,%2,%3)").arg(x).arg(y).arg(text));
        return 1;
    }
    // The clipping rectangle is not logged. The advances are, since they decide where each
    // character lands.
    BOOL CallExtTextOut(int x, int y, UINT options, const RECT *, const QString &text,
                        const int *advances) override
    {
        m_log->add(QStringLiteral("pdf:CallExtTextOut(%1,%2,%3,%4,").arg(x).arg(y).arg(options)
                       .arg(text)
                   + recordingbackends::advancesText(text, advances) + ")");
        return 1;
    }
    int DrawText(const QString &text, RECT *rect, UINT format) override
    {
        // The format is filled into a separate string, so a percent marker in the text cannot
        // swallow it. It is written in hexadecimal: DT_CENTER, DT_VCENTER and DT_SINGLELINE
        // together give 0x25.
        m_log->add(QStringLiteral("pdf:DrawText(%1,").arg(text) + platform::describeRect(rect)
                   + QStringLiteral(",0x%1)").arg(format, 0, 16));
        return 1;
    }
    // Logs the two counts and the mode but not the vertices or the mesh. It answers 0, unlike the
    // shape calls above.
    BOOL GradientFill(const TRIVERTEX *, ULONG nv, const void *, ULONG nmesh, ULONG mode) override
    {
        m_log->add(QStringLiteral("pdf:GradientFill(%1,%2,%3)").arg(nv).arg(nmesh).arg(mode));
        return 0;
    }
    // Logs the destination and the key colour. The source rectangle, the pixels and the raster
    // operation are left out.
    int StretchDIBits(HDC, int xd, int yd, int wd, int hd, int, int, int, int, const void *,
                      const BITMAPINFO *, UINT, DWORD, COLORREF key) override
    {
        m_log->add(QStringLiteral("pdf:StretchDIBits(%1,%2,%3,%4,key=%5)")
                       .arg(xd).arg(yd).arg(wd).arg(hd).arg(platform::hexColor(key)));
        // An unusual number, so that a result passed up through the device can be recognised.
        return 7;
    }

private:
    // The name has to be spelled like the method that calls it, because the tests look for that
    // name in the log.
    int logged(const char *name, int value)
    {
        m_log->add(QStringLiteral("pdf:%1(%2)").arg(QLatin1String(name)).arg(value));
        return 0;
    }
    std::shared_ptr<CallLog> m_log;
};

// Records the workbook side, both the sheets that are drawn and the templates that are filled. No
// order of calls is enforced: a sheet can be saved here without having been opened, and just the
// log shows it.
class RecordingExcel : public CExcellDC
{
public:
    explicit RecordingExcel(std::shared_ptr<CallLog> log) : m_log(std::move(log)) {}
    ~RecordingExcel() override { m_log->add("excel:~"); }

    int OpenWorkbook(const EXCELDEVINFO &info) override
    {
        m_log->add("excel:OpenWorkbook(" + info.fileName + ")");
        // The numbers returned here and by StartPage and FinishSheetLayout differ, so a test can
        // tell which call a result came from.
        return 5;
    }
    void BeginSheet(const EXCELDEVINFO &info) override
    {
        m_log->add("excel:BeginSheet(" + info.fileName + ")");
    }
    void SelectStockObject(int index) override
    {
        m_log->add(QStringLiteral("excel:SelectStockObject(%1)").arg(index));
    }
    void SelectPen(CPen *pen) override
    {
        // The pen is asked for its description, so it must not be null. SelectBrush below ignores
        // its argument and logs the bare name.
        m_log->add("excel:SelectPen(" + platform::describePen(pen->description()) + ")");
    }
    void SelectBrush(CBrush *) override { m_log->add("excel:SelectBrush"); }
    void SelectFont(CFont *font) override
    {
        m_log->add("excel:SelectFont(" + platform::describeFont(font->description()) + ")");
    }
    COLORREF SetTextColor(COLORREF c) override
    {
        m_log->add("excel:SetTextColor(" + platform::hexColor(c) + ")");
        return 0;
    }
    POINT MoveTo(int x, int y) override
    {
        m_log->add("excel:MoveTo(" + recordingbackends::numbers({x, y}) + ")");
        return {};
    }
    POINT MoveToPoint(POINT p) override
    {
        m_log->add("excel:MoveToPoint(" + recordingbackends::numbers({p.x, p.y}) + ")");
        return {};
    }
    // The third number is what sets this form apart from the LineTo of the other two back ends, so
    // it is logged too.
    int LineTo(int x, int y, int kind) override
    {
        m_log->add(QStringLiteral("excel:LineTo(%1,%2,%3)").arg(x).arg(y).arg(kind));
        return 1;
    }
    // Takes two numbers in spite of its name, where the PDF and HTML versions take a POINT.
    int LineToPoint(int x, int y, int kind) override
    {
        m_log->add(QStringLiteral("excel:LineToPoint(%1,%2,%3)").arg(x).arg(y).arg(kind));
        return 1;
    }
    int Polyline(const POINT *points, int count) override
    {
        m_log->add("excel:Polyline(" + platform::describePoints(points, count) + ")");
        return 1;
    }
    int FillRectCells(const POINT *points, int count) override
    {
        m_log->add("excel:FillRectCells(" + platform::describePoints(points, count) + ")");
        return 1;
    }
    int RectangleRect(const RECT *r) override
    {
        m_log->add("excel:RectangleRect(" + platform::describeRect(r) + ")");
        return 1;
    }
    int EllipseRect(const RECT *r) override
    {
        m_log->add("excel:EllipseRect(" + platform::describeRect(r) + ")");
        return 1;
    }
    // Leaves the rectangle unchanged, so a caller that asks for the text to be measured gets its
    // own rectangle back.
    int DrawText(const QString &text, RECT *rect, UINT format) override
    {
        m_log->add(QStringLiteral("excel:DrawText(%1,").arg(text) + platform::describeRect(rect)
                   + QStringLiteral(",0x%1)").arg(format, 0, 16));
        return 1;
    }
    // Has the same arguments and the same line layout as StretchDIBits of the PDF side, but
    // answers 1 instead of 7.
    int DrawBitmap(HDC, int xd, int yd, int wd, int hd, int, int, int, int, const void *,
                   const BITMAPINFO *, UINT, DWORD, COLORREF key) override
    {
        m_log->add(QStringLiteral("excel:DrawBitmap(%1,%2,%3,%4,key=%5)")
                       .arg(xd).arg(yd).arg(wd).arg(hd).arg(platform::hexColor(key)));
        return 1;
    }
    // The image is logged by its size in bytes, not its content, and the source rectangle is left
    // out. Two images of equal size give the same line.
    int StretchDIBitsCell(HDC, const RECT *dest, const RECT *, const QByteArray &dib,
                          COLORREF key) override
    {
        m_log->add("excel:StretchDIBitsCell(" + platform::describeRect(dest)
                   + QStringLiteral(",%1 bytes,key=").arg(dib.size()) + platform::hexColor(key)
                   + ")");
        return 1;
    }
    int StartPage() override
    {
        m_log->add("excel:StartPage");
        return 3;
    }
    int FinishSheetLayout() override
    {
        m_log->add("excel:FinishSheetLayout");
        return 4;
    }
    // The unnamed number between kind and value is not logged, so a test cannot notice a change in
    // it.
    int AddGridRect(const RECT *rect, int kind, int, int value, const QString &format,
                    int locked, const QString &name) override
    {
        m_log->add("excel:AddGridRect(" + platform::describeRect(rect)
                   + QStringLiteral(",%1,%2,%3,%4,%5)")
                         .arg(kind).arg(value).arg(format).arg(locked).arg(name));
        return 1;
    }
    // The array at the end is not logged, but the count before it is.
    void SetTableBand(int top, int bottom, int pitch, int ignored, int count,
                      const int *) override
    {
        m_log->add("excel:SetTableBand("
                   + recordingbackends::numbers({top, bottom, pitch, ignored, count}) + ")");
    }
    int BuildColumnGrid() override
    {
        m_log->add("excel:BuildColumnGrid");
        return 0;
    }
    int FinishWorkbook() override
    {
        m_log->add("excel:FinishWorkbook");
        return 0;
    }
    int SaveXlsx(const QString &name) override
    {
        m_log->add("excel:SaveXlsx(" + name + ")");
        return 1;
    }
    QString GetFileName() const override
    {
        m_log->add("excel:GetFileName");
        // An empty name, whatever was passed to OpenWorkbook or SaveXlsx; this class does not
        // remember it.
        return {};
    }
    // The strings that come with the chart are left out, here and in PutChartData and
    // PutChartSeries. These lines prove which block was addressed, not which values it received.
    void BeginChart(const QString &name, const QStringList &) override
    {
        m_log->add("excel:BeginChart(" + name + ")");
    }
    void PutChartData(const QString &name, const QStringList &) override
    {
        m_log->add("excel:PutChartData(" + name + ")");
    }
    void PutChartSeries(int block, int series, const QString &name, int,
                        const QStringList &) override
    {
        m_log->add(QStringLiteral("excel:PutChartSeries(%1,%2,%3)").arg(block).arg(series)
                       .arg(name));
    }
    // The chart settings and the rectangle are not logged, so the line has the same three values
    // as that of PutChartSeries.
    void AddChartData(int block, int series, const GRAPHEXCELINF &, const QString &name,
                      const RECT &) override
    {
        m_log->add(QStringLiteral("excel:AddChartData(%1,%2,%3)").arg(block).arg(series)
                       .arg(name));
    }
    int OpenTemplate(const QString &path) override
    {
        m_log->add("excel:OpenTemplate(" + path + ")");
        // Answers 0, while SelectTemplateSheet and TemplateReady answer 1. Code that branches on
        // these results takes the same path in every test that uses this class.
        return 0;
    }
    QString GetTemplateSheetNames() const override
    {
        m_log->add("excel:GetTemplateSheetNames");
        return {};
    }
    int SelectTemplateSheet(int index) override
    {
        m_log->add(QStringLiteral("excel:SelectTemplateSheet(%1)").arg(index));
        return 1;
    }
    int SetTemplateSheetName(const QString &name) override
    {
        m_log->add("excel:SetTemplateSheetName(" + name + ")");
        return 0;
    }
    int PutRowValues(int row, const QStringList &values) override
    {
        // The bar keeps empty cells visible: a, an empty value and b are logged as a||b.
        m_log->add(QStringLiteral("excel:PutRowValues(%1,%2)").arg(row).arg(values.join(u'|')));
        return 0;
    }
    int TemplateEndRows() override
    {
        m_log->add("excel:TemplateEndRows");
        return 0;
    }
    int TemplateCommit() override
    {
        m_log->add("excel:TemplateCommit");
        return 0;
    }
    int SaveTemplate(const QString &name) override
    {
        m_log->add("excel:SaveTemplate(" + name + ")");
        return 0;
    }
    int TemplateReady() override
    {
        m_log->add("excel:TemplateReady");
        return 1;
    }

private:
    std::shared_ptr<CallLog> m_log;
};

// Records the web page side. The document calls write no file, and the drawing calls answer 1
// where they return a number.
class RecordingHtml : public CHtmlDC
{
public:
    explicit RecordingHtml(std::shared_ptr<CallLog> log) : m_log(std::move(log)) {}
    ~RecordingHtml() override { m_log->add("html:~"); }

    // The text colour now in force. It is public, so a test can set or read it without adding a
    // line to the log.
    COLORREF held = 0;

    // Logged under its own name, so a call to Destroy can be told from the end of the object,
    // which logs html:~.
    void Destroy() override { m_log->add("html:Destroy"); }
    int WriteDocumentHead(const HTMLOUTINFO &info) override
    {
        m_log->add("html:WriteDocumentHead(" + info.fileName + ")");
        // A value that no other method of this class returns as a constant, which makes it easy to
        // follow through the device.
        return 9;
    }
    void NextPage(const HTMLOUTINFO &info) override
    {
        m_log->add("html:NextPage(" + info.fileName + ")");
    }
    void BeginBody() override { m_log->add("html:BeginBody"); }
    int StartPage() override
    {
        m_log->add("html:StartPage");
        return 0;
    }
    int EndPage() override
    {
        m_log->add("html:EndPage");
        return 0;
    }
    void EndBody(int value) override { m_log->add(QStringLiteral("html:EndBody(%1)").arg(value)); }
    void EndDocument() override { m_log->add("html:EndDocument"); }
    int Save(const QString &name) override
    {
        m_log->add("html:Save(" + name + ")");
        return 0;
    }
    QString GetFileName() const override
    {
        m_log->add("html:GetFileName");
        return {};
    }
    void SelectStockObject(int index) override
    {
        m_log->add(QStringLiteral("html:SelectStockObject(%1)").arg(index));
    }
    // Pen and brush are logged by name alone, and the pointers are never read, so null does no
    // harm here. The font below is read and has to exist.
    void SelectPen(CPen *) override { m_log->add("html:SelectPen"); }
    void SelectBrush(CBrush *) override { m_log->add("html:SelectBrush"); }
    void SelectFont(CFont *font) override
    {
        m_log->add("html:SelectFont(" + platform::describeFont(font->description()) + ")");
    }
    // The one setting that behaves like a real device and returns the colour it replaces, so code
    // that saves and restores a colour can be tested. From 0, setting 0xFF returns 0, and setting
    // 0x10 after that returns 0xFF.
    COLORREF SetTextColor(COLORREF c) override
    {
        m_log->add("html:SetTextColor(" + platform::hexColor(c) + ")");
        // Has to be saved before the next line overwrites it.
        const COLORREF previous = held;
        // CLR_INVALID is logged as it came but kept as 0, so the next call returns black and not
        // the invalid mark.
        held = c == CLR_INVALID ? 0 : c;
        return previous;
    }
    COLORREF SetBkColor(COLORREF c) override
    {
        m_log->add("html:SetBkColor(" + platform::hexColor(c) + ")");
        return 0;
    }
    int SetBkMode(int mode) override
    {
        m_log->add(QStringLiteral("html:SetBkMode(%1)").arg(mode));
        return 0;
    }
    POINT MoveTo(int x, int y) override
    {
        m_log->add("html:MoveTo(" + recordingbackends::numbers({x, y}) + ")");
        return {};
    }
    POINT MoveToPoint(POINT p) override
    {
        m_log->add("html:MoveToPoint(" + recordingbackends::numbers({p.x, p.y}) + ")");
        return {};
    }
    int LineTo(int x, int y) override
    {
        m_log->add("html:LineTo(" + recordingbackends::numbers({x, y}) + ")");
        return 1;
    }
    int LineToPoint(POINT p) override
    {
        m_log->add("html:LineToPoint(" + recordingbackends::numbers({p.x, p.y}) + ")");
        return 1;
    }
    // The log uses the method names of this interface, so a polyline is html:PolylineShape here
    // but pdf:Polyline and excel:Polyline elsewhere.
    int PolylineShape(const POINT *points, int count) override
    {
        m_log->add("html:PolylineShape(" + platform::describePoints(points, count) + ")");
        return 1;
    }
    int PolygonShape(const POINT *points, int count) override
    {
        m_log->add("html:PolygonShape(" + platform::describePoints(points, count) + ")");
        return 1;
    }
    int Rectangle(int l, int t, int r, int b) override
    {
        m_log->add(QStringLiteral("html:Rectangle(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
        return 1;
    }
    int RectangleRect(const RECT *r) override
    {
        m_log->add("html:RectangleRect(" + platform::describeRect(r) + ")");
        return 1;
    }
    int RoundRect(const RECT *r, int w, int h) override
    {
        m_log->add("html:RoundRect(" + platform::describeRect(r) + ","
                   + recordingbackends::numbers({w, h}) + ")");
        return 1;
    }
    // Takes four numbers, while the PDF version takes a rectangle, so the two lines are formatted
    // by different helpers.
    int Ellipse(int l, int t, int r, int b) override
    {
        m_log->add("html:Ellipse(" + recordingbackends::numbers({l, t, r, b}) + ")");
        return 1;
    }
    int Arc(const RECT *r, int x1, int y1, int x2, int y2) override
    {
        m_log->add("html:Arc(" + platform::describeRect(r) + ","
                   + recordingbackends::numbers({x1, y1, x2, y2}) + ")");
        return 1;
    }
    void GradientFill(const TRIVERTEX *, ULONG nv, const void *, ULONG nmesh, ULONG mode) override
    {
        m_log->add(QStringLiteral("html:GradientFill(%1,%2,%3)").arg(nv).arg(nmesh).arg(mode));
    }
    // The flag is logged after the region, and a null region with flag 0 gives
    // html:SelectClipRgn(null,0).
    int SelectClipRgn(const CRgn *region, int combined) override
    {
        m_log->add("html:SelectClipRgn(" + recordingbackends::regionText(region)
                   + QStringLiteral(",%1)").arg(combined));
        return 0;
    }
    int TextOut(int x, int y, const QString &text) override
    {
        m_log->add(QStringLiteral("html:TextOut(%1,%2,%3)").arg(x).arg(y).arg(text));
        return 1;
    }
    int ExtTextOut(int x, int y, UINT options, const RECT *, const QString &text,
                   const int *advances) override
    {
        // The text is the last argument of the chain and the advances are joined on afterwards, so
        // markers in the text stay untouched.
        m_log->add(QStringLiteral("html:ExtTextOut(%1,%2,%3,%4,").arg(x).arg(y).arg(options)
                       .arg(text)
                   + recordingbackends::advancesText(text, advances) + ")");
        return 1;
    }
    int DrawText(const QString &text, RECT *rect, UINT format) override
    {
        m_log->add(QStringLiteral("html:DrawText(%1,").arg(text) + platform::describeRect(rect)
                   + QStringLiteral(",0x%1)").arg(format, 0, 16));
        return 1;
    }
    // Flags are written in hexadecimal like the text formats, so single bits can be read off the
    // line.
    void SetTextFlags(UINT flags) override
    {
        m_log->add(QStringLiteral("html:SetTextFlags(0x%1)").arg(flags, 0, 16));
    }
    void SetCharSpacing(int spacing) override
    {
        m_log->add(QStringLiteral("html:SetCharSpacing(%1)").arg(spacing));
    }
    void BeginObject(int kind) override { m_log->add(QStringLiteral("html:BeginObject(%1)").arg(kind)); }
    void AddCanvasElement(int l, int t, int r, int b) override
    {
        m_log->add(QStringLiteral("html:AddCanvasElement(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
    }
    // Logs all the points, not the area they cover; working out a canvas from them is left to the
    // real back end.
    void CanvasForPoints(const POINT *points, int count) override
    {
        m_log->add("html:CanvasForPoints(" + platform::describePoints(points, count) + ")");
    }
    void SetPatternFill(int code, COLORREF c) override
    {
        // The number and the colour are joined in the order in which they are passed, with the
        // colour in the same form as in the other colour calls.
        m_log->add(QStringLiteral("html:SetPatternFill(%1,").arg(code) + platform::hexColor(c) + ")");
    }
    int SetObjectId(const QString &id) override
    {
        m_log->add("html:SetObjectId(" + id + ")");
        return 1;
    }
    int DrawImageFile(const QString &path, const QString &name, const RECT *rect) override
    {
        m_log->add("html:DrawImageFile(" + path + "," + name + "," + platform::describeRect(rect)
                   + ")");
        // Goes on to the base class after logging and returns its result, so this call, unlike the
        // others here, can have an effect of its own.
        return CHtmlDC::DrawImageFile(path, name, rect);
    }
    // Answers 1 without storing an image. The bitmap and the second rectangle are not logged, and
    // the name comes before the rectangle although the arguments have it the other way round.
    int WriteImage(CBitmap *, const RECT &rect, const QString &name, const RECT &) override
    {
        m_log->add("html:WriteImage(" + name + "," + platform::describeRect(&rect) + ")");
        return 1;
    }

private:
    std::shared_ptr<CallLog> m_log;
};
