#pragma once
// Back ends of the drawing device that log each call they receive, so that
// tests can see which back end a device call reached and with what.

#include "engine/device/backends.h"
#include "platform/dc/recordingdc.h"

#include <QStringList>

#include <memory>

struct CallLog {
    QStringList calls;
    void add(const QString &line) { calls << line; }
    bool has(const QString &prefix) const
    {
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                return true;
        return false;
    }
};

class RecordingPdf : public CPdfDC
{
public:
    explicit RecordingPdf(std::shared_ptr<CallLog> log) : m_log(std::move(log)) {}
    ~RecordingPdf() override { m_log->add("pdf:~"); }

    std::vector<GDIOBJINFO> selected;

    void SelectObject(const GDIOBJINFO &info) override
    {
        selected.push_back(info);
        m_log->add(QStringLiteral("pdf:SelectObject(kind=%1)").arg(info.kind));
    }
    COLORREF SetTextColor(COLORREF c) override
    {
        m_log->add("pdf:SetTextColor(" + platform::hexColor(c) + ")");
        return 0x123456;
    }
    int SetMapMode(int mode) override
    {
        m_log->add(QStringLiteral("pdf:SetMapMode(%1)").arg(mode));
        return 1;
    }
    int GetDeviceCaps(int index) const override { return index == LOGPIXELSX ? 720 : 0; }
    int SelectClipRgn(const CRgn *region) override
    {
        RECT box{};
        if (region)
            region->GetRgnBox(&box);
        m_log->add("pdf:SelectClipRgn(" + (region ? platform::describeRect(&box)
                                                  : QStringLiteral("null")) + ")");
        return SIMPLEREGION;
    }
    BOOL LineTo(int x, int y) override
    {
        m_log->add(QStringLiteral("pdf:LineTo(%1,%2)").arg(x).arg(y));
        return 1;
    }
    BOOL Rectangle(int l, int t, int r, int b) override
    {
        m_log->add(QStringLiteral("pdf:Rectangle(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
        return 1;
    }
    BOOL Pie(const RECT *r, int, int, int, int) override
    {
        m_log->add("pdf:Pie(" + platform::describeRect(r) + ")");
        return 1;
    }
    BOOL CallTextOut(int x, int y, const QString &text) override
    {
        m_log->add(QStringLiteral("pdf:CallTextOut(%1,%2,%3)").arg(x).arg(y).arg(text));
        return 1;
    }
    BOOL GradientFill(const TRIVERTEX *, ULONG nv, const void *, ULONG nmesh, ULONG mode) override
    {
        m_log->add(QStringLiteral("pdf:GradientFill(%1,%2,%3)").arg(nv).arg(nmesh).arg(mode));
        return 0;
    }
    int StretchDIBits(HDC, int xd, int yd, int wd, int hd, int, int, int, int, const void *,
                      const BITMAPINFO *, UINT, DWORD, COLORREF key) override
    {
        m_log->add(QStringLiteral("pdf:StretchDIBits(%1,%2,%3,%4,key=%5)")
                       .arg(xd).arg(yd).arg(wd).arg(hd).arg(platform::hexColor(key)));
        return 7;
    }

private:
    std::shared_ptr<CallLog> m_log;
};

class RecordingExcel : public CExcellDC
{
public:
    explicit RecordingExcel(std::shared_ptr<CallLog> log) : m_log(std::move(log)) {}
    ~RecordingExcel() override { m_log->add("excel:~"); }

    int OpenWorkbook(const EXCELOUTINFO &info) override
    {
        m_log->add("excel:OpenWorkbook(" + info.fileName + ")");
        return 5;
    }
    void SelectStockObject(int index) override
    {
        m_log->add(QStringLiteral("excel:SelectStockObject(%1)").arg(index));
    }
    void SelectPen(CPen *pen) override
    {
        m_log->add("excel:SelectPen(" + platform::describePen(pen->description()) + ")");
    }
    void SelectFont(CFont *font) override
    {
        m_log->add("excel:SelectFont(" + platform::describeFont(font->description()) + ")");
    }
    COLORREF SetTextColor(COLORREF c) override
    {
        m_log->add("excel:SetTextColor(" + platform::hexColor(c) + ")");
        return 0;
    }
    int LineTo(int x, int y, int kind) override
    {
        m_log->add(QStringLiteral("excel:LineTo(%1,%2,%3)").arg(x).arg(y).arg(kind));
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
    int DrawText(const QString &text, RECT *rect, UINT format) override
    {
        m_log->add(QStringLiteral("excel:DrawText(%1,").arg(text) + platform::describeRect(rect)
                   + QStringLiteral(",0x%1)").arg(format, 0, 16));
        return 1;
    }
    int EndPage() override
    {
        m_log->add("excel:EndPage");
        return 3;
    }
    int FinishSheetLayout() override
    {
        m_log->add("excel:FinishSheetLayout");
        return 4;
    }
    int SaveXlsx(const QString &name) override
    {
        m_log->add("excel:SaveXlsx(" + name + ")");
        return 1;
    }
    int DrawBitmap(HDC, int xd, int yd, int wd, int hd, int, int, int, int, const void *,
                   const BITMAPINFO *, UINT, DWORD, COLORREF key) override
    {
        m_log->add(QStringLiteral("excel:DrawBitmap(%1,%2,%3,%4,key=%5)")
                       .arg(xd).arg(yd).arg(wd).arg(hd).arg(platform::hexColor(key)));
        return 1;
    }

private:
    std::shared_ptr<CallLog> m_log;
};

class RecordingHtml : public CHtmlDC
{
public:
    explicit RecordingHtml(std::shared_ptr<CallLog> log) : m_log(std::move(log)) {}
    ~RecordingHtml() override { m_log->add("html:~"); }

    COLORREF held = 0;

    void Destroy() override { m_log->add("html:Destroy"); }
    int WriteDocumentHead(const HTMLOUTINFO &info) override
    {
        m_log->add("html:WriteDocumentHead(" + info.fileName + ")");
        return 9;
    }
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
    void SelectPen(CPen *) override { m_log->add("html:SelectPen"); }
    COLORREF SetTextColor(COLORREF c) override
    {
        const COLORREF previous = held;
        held = c == CLR_INVALID ? 0 : c;
        return previous;
    }
    int Rectangle(int l, int t, int r, int b) override
    {
        m_log->add(QStringLiteral("html:Rectangle(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
        return 1;
    }
    int SelectClipRgn(const CRgn *region, int combined) override
    {
        RECT box{};
        if (region)
            region->GetRgnBox(&box);
        m_log->add("html:SelectClipRgn(" + (region ? platform::describeRect(&box)
                                                   : QStringLiteral("null"))
                   + QStringLiteral(",%1)").arg(combined));
        return 0;
    }
    int TextOut(int x, int y, const QString &text) override
    {
        m_log->add(QStringLiteral("html:TextOut(%1,%2,%3)").arg(x).arg(y).arg(text));
        return 1;
    }
    void GradientFill(const TRIVERTEX *, ULONG nv, const void *, ULONG nmesh, ULONG mode) override
    {
        m_log->add(QStringLiteral("html:GradientFill(%1,%2,%3)").arg(nv).arg(nmesh).arg(mode));
    }
    void BeginObject(int kind) override { m_log->add(QStringLiteral("html:BeginObject(%1)").arg(kind)); }
    void AddCanvasElement(int l, int t, int r, int b) override
    {
        m_log->add(QStringLiteral("html:AddCanvasElement(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
    }
    void CanvasForPoints(const POINT *points, int count) override
    {
        m_log->add("html:CanvasForPoints(" + platform::describePoints(points, count) + ")");
    }
    void SetPatternFill(int code, COLORREF c) override
    {
        m_log->add(QStringLiteral("html:SetPatternFill(%1,").arg(code) + platform::hexColor(c) + ")");
    }
    int SetObjectId(const QString &id) override
    {
        m_log->add("html:SetObjectId(" + id + ")");
        return 1;
    }

private:
    std::shared_ptr<CallLog> m_log;
};
