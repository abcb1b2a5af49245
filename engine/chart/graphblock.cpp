// The "@Graph" block: the keyword reader and the block writer.

#include "engine/chart/graphblock.h"

#include "engine/base/formgrammar.h"
#include "engine/device/drawhelpers.h"

#include <QRegularExpression>

#include <cstdint>
#include <vector>

using namespace formfile;

namespace {

enum class Key {
    Tag, Rect, GraphType, Mode, Font, Line, SubLine, Scale, Past, Data, Subsidi, Item, Hanrei,
    StrapType, LrFlameType, XStrEdit, XMemori, YMemori, Memori, ManageLine, CenterLine,
    GridDataInf, TableSelect, FromSubCsv, Type3D, CsvAddType, Intersect, EditPage, KabukaTyp,
    Unknown
};

struct KeyName {
    const char16_t *name;
    Key key;
};

// The reader's keywords in lookup order.
constexpr KeyName kKeys[] = {
    {u"TAG", Key::Tag}, {u"RECT", Key::Rect}, {u"GRAPHTYPE", Key::GraphType},
    {u"MODE", Key::Mode}, {u"FONT", Key::Font}, {u"LINE", Key::Line},
    {u"SUBLINE", Key::SubLine}, {u"SCALE", Key::Scale}, {u"PAST", Key::Past},
    {u"DATA", Key::Data}, {u"SUBSIDI", Key::Subsidi}, {u"ITEM", Key::Item},
    {u"HANREI", Key::Hanrei}, {u"STRAPTYPE", Key::StrapType},
    {u"LRFLAMETYPE", Key::LrFlameType}, {u"XSTREDIT", Key::XStrEdit},
    {u"XMEMORIATRIVUTE", Key::XMemori}, {u"YMEMORIATRIVUTE", Key::YMemori},
    {u"MEMORI", Key::Memori}, {u"MANAGELINE", Key::ManageLine},
    {u"CENTERLINE", Key::CenterLine}, {u"GRIDDATAINF", Key::GridDataInf},
    {u"TABLESELECT", Key::TableSelect}, {u"FROMSUBCSV", Key::FromSubCsv},
    {u"3DTYPE", Key::Type3D}, {u"CSVADDTYPE", Key::CsvAddType},
    {u"INTERSECT", Key::Intersect}, {u"EDITPAGE", Key::EditPage},
    {u"KABUKATYP", Key::KabukaTyp},
};

Key findKey(QStringView name)
{
    for (const KeyName &k : kKeys) {
        if (name.compare(QStringView(k.name), Qt::CaseInsensitive) == 0)
            return k.key;
    }
    return Key::Unknown;
}

std::int8_t b8(int v) { return std::int8_t(v); }
std::int16_t b16(int v) { return std::int16_t(v); }

} // namespace

bool IsPlainCsvName(const QString &name)
{
    if (name.isEmpty())
        return true;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;  // folders, drives and schemes ("http:") all need one of these
    if (name == u"." || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32)
            return false;
    }
    return true;
}

GraphBlockReader::GraphBlockReader(int offsetX, int offsetY, int fontCount, FontAt fonts)
    : m_offsetX(offsetX), m_offsetY(offsetY), m_fontCount(fontCount), m_fonts(std::move(fonts))
{
    GRAPH_SETTING &s = definition.Setting;
    const FontRef first = m_fonts && m_fontCount > 0 ? m_fonts(0) : FontRef();
    s.XScaleFont = s.YScaleFont = s.LegendFont = first;
    s.PastColor = chart::kNoColour;
}

void GraphBlockReader::note(const QString &problem)
{
    unsupported = true;
    if (error.isEmpty())
        error = problem;
}

void GraphBlockReader::ReadLine(QStringView line)
{
    GRAPH_SETTING &s = definition.Setting;
    Key key = Key::Tag;
    QStringView rest;
    if (!line.startsWith(u'!')) {
        // A line without the mark carries the tag from its second character.
        rest = line.size() > 1 ? line.sliced(1) : QStringView();
        if (rest.startsWith(u','))
            rest = rest.sliced(1);
    } else {
        const qsizetype comma = line.indexOf(u',');
        QStringView name = comma < 0 ? line.sliced(1) : line.sliced(1, comma - 1);
        if (name.startsWith(u'"'))
            name = name.sliced(1);
        if (name.endsWith(u'"'))
            name.chop(1);
        key = findKey(name);
        if (key == Key::Unknown) {
            note(QStringLiteral("@Graph: unknown key \"%1\" skipped").arg(name.toString()));
            return;
        }
        rest = comma < 0 ? QStringView() : line.sliced(comma + 1);
    }
    std::vector<RecordValue> values = splitRecord(rest);
    // A value that is exactly "//" ends the line.
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i].quoted && values[i].text.startsWith(u"//")) {
            values.resize(i);
            break;
        }
    }
    const int count = int(values.size());
    auto num = [&](int i) { return parseInt(values[size_t(i)].text); };
    auto real = [&](int i) { return parseDouble(values[size_t(i)].text); };
    // A colour is read as six hexadecimal digits at most: "ffffffff", which
    // the writer makes of an unset -1, reads back as white.
    auto colour = [&](int i) {
        return COLORREF(ParseHexColor(values[size_t(i)].text.toString()));
    };
    auto empty = [&](int i) { return values[size_t(i)].text.trimmed().isEmpty(); };
    auto text = [&](int i) { return valueText(values[size_t(i)], LineBreaks::Marker); };
    // Lines of a fixed number of values: value i to field i, extras dropped.
    auto fixed = [&](int fields, auto &&set) {
        for (int i = 0; i < count && i < fields; ++i)
            set(i);
    };
    // Lines whose values start over at their first field after the last one.
    auto cyclic = [&](int fields, auto &&set) {
        for (int i = 0; i < count; ++i)
            set(i % fields, i);
    };

    switch (key) {
    case Key::Tag:
        for (int i = 0; i < count; ++i)
            definition.Tag = text(i);
        break;
    case Key::Rect:
        cyclic(4, [&](int f, int i) {
            const int v = num(i);
            switch (f) {
            case 0: s.RectSetting.left = v + m_offsetX; break;
            case 1: s.RectSetting.top = v - m_offsetY; break;
            case 2: s.RectSetting.right = v + m_offsetX; break;
            default: s.RectSetting.bottom = v - m_offsetY; break;
            }
        });
        break;
    case Key::GraphType:
        for (int i = 0; i < count; ++i)
            s.GraphType = b16(num(i));
        break;
    case Key::Mode:
        cyclic(3, [&](int f, int i) {
            (f == 0 ? s.PageDisplayMode : f == 1 ? s.TablePosition : s.PerRecordData) = b8(num(i));
        });
        break;
    case Key::Font:
        cyclic(3, [&](int f, int i) {
            int index = num(i);
            if (index < 0 || index >= m_fontCount)
                index = 0;
            const FontRef font = m_fonts && m_fontCount > 0 ? m_fonts(index) : FontRef();
            (f == 0 ? s.XScaleFont : f == 1 ? s.YScaleFont : s.LegendFont) = font;
        });
        break;
    case Key::Line:
        cyclic(6, [&](int f, int i) {
            switch (f) {
            case 0: s.MainLineStyle = b8(num(i)); break;
            case 1: s.MainLineWidth = b8(num(i)); break;
            case 2: s.MainLineColor = colour(i); break;
            case 3: s.FrameLineStyle = b8(num(i)); break;
            case 4: s.FrameLineWidth = b8(num(i)); break;
            default: s.FrameLineColor = colour(i); break;
            }
        });
        break;
    case Key::SubLine:
        fixed(7, [&](int i) {
            if (i == 4) s.SubLineStyle = b8(num(i));
            else if (i == 5) s.SubLineWidth = b8(num(i));
            else if (i == 6) s.SubLineColor = colour(i);
        });
        break;
    case Key::Scale:
        cyclic(5, [&](int f, int i) {
            switch (f) {
            case 1: s.XFontStyle = b8(num(i)); break;
            case 2: s.XFontColor = colour(i); break;
            case 3: s.YFontStyle = b8(num(i)); break;
            case 4: s.YFontColor = colour(i); break;
            default: break;
            }
        });
        break;
    case Key::Data:
        cyclic(2, [&](int f, int i) {
            if (f == 0) s.LegendFontStyle = b8(num(i));
            else s.LegendFontColor = colour(i);
        });
        break;
    case Key::Past:
        cyclic(5, [&](int f, int i) {
            switch (f) {
            case 0: s.PastColor = empty(i) ? chart::kNoColour : std::int32_t(colour(i)); break;
            case 1: s.PastPattern = b8(num(i)); break;
            case 2: s.BarSpaceType = b8(num(i)); break;
            case 3: s.BarColorType = b8(num(i)); break;
            default: s.BarSpace = b16(num(i)); break;
            }
        });
        break;
    case Key::Subsidi:
        for (int i = 0; i < count; ++i) {
            SUBSIDI &e = m_series;
            switch (i % 11) {
            case 0: e = SUBSIDI(); e.Marker = b8(num(i)); break;
            case 1: e.ValueDisp = b8(num(i)); break;
            case 2: e.LineWidth = b8(num(i)); break;
            case 3: e.LineStyle = b8(num(i)); break;
            case 4: e.LineColor = colour(i); break;
            case 5: e.FillPattern = b8(num(i)); break;
            case 6:
                if (!empty(i))
                    e.FillColor = std::int32_t(colour(i));
                break;
            case 7: e.Name = text(i); break;
            case 8: e.SeriesGraph = b8(num(i)); break;
            case 9: e.ScaleSide = b8(num(i)); break;
            default: {
                const int v = num(i);
                e.JoinLine = b8(v / 10);
                e.OutMarkChange = b8(v % 10);
                if (int(definition.Series.size()) < chart::kMaxSeries)
                    definition.Series.push_back(e);
                else
                    note(QStringLiteral("@Graph: more than %1 series; the rest is dropped")
                             .arg(chart::kMaxSeries));
                break;
            }
            }
        }
        if (count % 11)
            note(QStringLiteral("@Graph: a series entry without its eleventh value is dropped"));
        break;
    case Key::Item:
        for (int i = 0; i < count; ++i) {
            GRAPH_ITEM &e = m_item;
            switch (i % 3) {
            case 0: e = GRAPH_ITEM(); e.FillPattern = b8(num(i)); break;
            case 1:
                if (!empty(i))
                    e.FillColor = std::int32_t(colour(i));
                break;
            default:
                e.Name = text(i);
                if (int(definition.Items.size()) < chart::kMaxItems)
                    definition.Items.push_back(e);
                else
                    note(QStringLiteral("@Graph: more than %1 items; the rest is dropped")
                             .arg(chart::kMaxItems));
                break;
            }
        }
        if (count % 3)
            note(QStringLiteral("@Graph: an item entry without its name is dropped"));
        break;
    case Key::Hanrei:
        for (int i = 0; i < count; ++i)
            s.Hanrei = b8(num(i));
        break;
    case Key::StrapType:
        for (int i = 0; i < count; ++i)
            s.StrapType = b8(num(i));
        break;
    case Key::LrFlameType:
        for (int i = 0; i < count; ++i)
            s.LrFlameType = b8(num(i));
        break;
    case Key::XStrEdit:
        fixed(3, [&](int i) {
            (i == 0 ? s.XDataType : i == 1 ? s.XNumLabelDir : s.XStrLabelDir) = b8(num(i));
        });
        break;
    case Key::XMemori:
        fixed(6, [&](int i) {
            switch (i) {
            case 0: s.XAuto = b8(num(i)); break;
            case 1: s.XScaleHidden = b8(num(i)); break;
            case 2: s.XGridLine = b8(num(i)); break;
            case 3: s.XSubScale = num(i); break;
            case 4: s.GridLineAxis = b8(num(i)); break;
            default: s.XComma = b8(num(i)); break;
            }
        });
        break;
    case Key::YMemori:
        fixed(8, [&](int i) {
            switch (i) {
            case 0: s.YAuto = b8(num(i)); break;
            case 1: s.YAxisDisp = b8(num(i)); break;
            case 2: s.YGridLine = b8(num(i)); break;
            case 3: s.YSubScale = num(i); break;
            case 4: s.Y2Auto = b8(num(i)); break;
            case 5: s.YComma = b8(num(i)); break;
            case 6: s.YMinFixed = b8(num(i)); break;
            default: s.Y2MinFixed = b8(num(i)); break;
            }
        });
        break;
    case Key::Memori: {
        double *fields[] = {&s.XMin, &s.XMax, &s.XStep, &s.YMin, &s.YMax,
                            &s.YStep, &s.Y2Min, &s.Y2Max, &s.Y2Step};
        fixed(9, [&](int i) { *fields[i] = real(i); });
        break;
    }
    case Key::ManageLine:
        fixed(10, [&](int i) {
            switch (i) {
            case 0: s.UclValue = real(i); break;
            case 1: s.LclValue = real(i); break;
            case 2: s.UclDisp = b16(num(i)); break;
            case 3: s.LclDisp = b16(num(i)); break;
            case 4: s.CtrlLineWidth = b8(num(i)); break;
            case 5: s.CtrlLineStyle = b8(num(i)); break;
            case 6: s.CtrlLineColor = colour(i); break;
            case 7: s.CtrlFill = b16(num(i)); break;
            case 8: s.CtrlFillPattern = b16(num(i)); break;
            default: s.CtrlFillColor = colour(i); break;
            }
        });
        break;
    case Key::CenterLine:
        fixed(7, [&](int i) {
            switch (i) {
            case 0: s.CenterDisp = b8(num(i)); break;
            case 1: s.CenterAtValue = b8(num(i)); break;
            case 2: s.CenterLineWidth = b8(num(i)); break;
            case 3: s.CenterLineStyle = b8(num(i)); break;
            case 4: s.CenterLineColor = colour(i); break;
            case 5: s.CenterX = real(i); break;
            default: s.CenterY = real(i); break;
            }
        });
        break;
    case Key::GridDataInf:
        fixed(9, [&](int i) {
            switch (i) {
            case 0: definition.GridName = text(i); break;
            case 1: s.ValueLimit = num(i); break;
            case 2: s.DataDirection = b8(num(i)); break;
            case 3: s.SkipFirstColumn = b8(num(i)); break;
            case 4: s.HeaderMode = b8(num(i)); break;
            case 5: s.SeriesByName = b8(num(i)); break;
            case 6: s.SeriesNameColumn = b16(num(i)); break;
            case 7: s.TakeSeriesNames = b8(num(i)); break;
            default: s.NamesFromGridTitles = b8(num(i)); break;
            }
        });
        break;
    case Key::TableSelect:
        s.TableCols.fill(0);
        fixed(8, [&](int i) {
            switch (i) {
            case 0: s.TableSelect = b8(num(i)); break;
            case 1: s.TableGraphType = b8(num(i)); break;
            case 2: s.TableRank = b16(num(i)); break;
            case 3: s.TableNames = b8(num(i)); break;
            case 4: break;
            default: s.TableCols[size_t(i - 5)] = b16(num(i) + 1); break;
            }
        });
        break;
    case Key::FromSubCsv:
        if (count > 0)
            s.FromSubCsv = b8(num(0));
        break;
    case Key::Type3D:
        fixed(5, [&](int i) {
            switch (i) {
            case 0: s.Disp3DType = num(i); break;
            case 1: s.RotateY = b16(num(i)); break;
            case 2: s.RotateX = b16(num(i)); break;
            case 3: s.Height3D = b16(num(i)); break;
            default: s.Depth3D = b16(num(i)); break;
            }
        });
        break;
    case Key::CsvAddType:
        fixed(5, [&](int i) {
            switch (i) {
            case 0: s.CsvAddType = b16(num(i)); break;
            case 1: s.AddCsvSkipFirst = b8(num(i)); break;
            case 2: s.AddCsvItemNames = b8(num(i)); break;
            case 3: s.AddCsvSeriesNames = b8(num(i)); break;
            default: {
                const QString name = values[size_t(i)].text.toString();
                if (IsPlainCsvName(name)) {
                    definition.AddCsvName = name;
                } else {
                    definition.AddCsvName.clear();
                    note(QStringLiteral("@Graph: additional CSV name \"%1\" is not a plain file "
                                        "name and is dropped")
                             .arg(name));
                }
                break;
            }
            }
        });
        break;
    case Key::Intersect:
        fixed(2, [&](int i) {
            if (i == 0) s.IntersectType = b8(num(i));
            else s.IntersectValue = real(i);
        });
        break;
    case Key::EditPage:
        if (count > 0)
            s.EditPage = b8(num(0));
        break;
    case Key::KabukaTyp:
        if (count > 0)
            s.KabukaType = b16(num(0));
        break;
    case Key::Unknown: break;
    }
}

namespace {

// One `!"Key",value,...` line; ends with its line break when it goes.
class KeyLine {
public:
    KeyLine(QString &out, const char16_t *key) : m_out(out)
    {
        m_out += u"!\"";
        m_out += QStringView(key);
        m_out += u'"';
    }
    ~KeyLine() { m_out += u'\n'; }
    KeyLine &n(long long v)
    {
        m_out += u',';
        appendInt(m_out, v);
        return *this;
    }
    KeyLine &x(COLORREF v)
    {
        m_out += u',';
        appendColor(m_out, v);
        return *this;
    }
    // A fill colour: an empty value for "none".
    KeyLine &fill(std::int32_t v)
    {
        m_out += u',';
        if (v != chart::kNoColour)
            appendColor(m_out, COLORREF(v));
        return *this;
    }
    KeyLine &f(double v)
    {
        m_out += u',';
        m_out += QString::number(v, 'f', 6);
        return *this;
    }
    KeyLine &q(const QString &text)
    {
        m_out += u',';
        m_out += quotedText(text, LineBreaks::Marker);
        return *this;
    }
    KeyLine &raw(const QString &text)
    {
        m_out += u',';
        m_out += text;
        return *this;
    }

private:
    QString &m_out;
};

} // namespace

void WriteGraphBlock(QString &out, const GRAPH_DATASET &data,
                     const std::function<int(const CFont *)> &fontIndex)
{
    const GRAPH_SETTING &s = data.Setting;
    auto font = [&](const FontRef &f) { return fontIndex ? fontIndex(f.get()) : -1; };
    const int kind = s.GraphType;
    const bool round = kind == 5 || kind == 6 || kind == 7;
    out += QStringLiteral("\n@Graph\n");
    KeyLine(out, u"Tag").q(data.Tag);
    KeyLine(out, u"RECT").n(s.RectSetting.left).n(s.RectSetting.top).n(s.RectSetting.right)
        .n(s.RectSetting.bottom);
    KeyLine(out, u"GRAPHTYPE").n(s.GraphType);
    KeyLine(out, u"MODE").n(s.PageDisplayMode).n(s.TablePosition).n(s.PerRecordData);
    if (s.EditPage != 0)
        KeyLine(out, u"EDITPAGE").n(s.EditPage);
    KeyLine(out, u"FONT").n(font(s.XScaleFont)).n(font(s.YScaleFont)).n(font(s.LegendFont));
    KeyLine(out, u"LINE").n(s.MainLineStyle).n(s.MainLineWidth).x(s.MainLineColor)
        .n(s.FrameLineStyle).n(s.FrameLineWidth).x(s.FrameLineColor);
    KeyLine(out, u"SUBLINE").n(0).n(0).n(0).n(0).n(s.SubLineStyle).n(s.SubLineWidth)
        .x(s.SubLineColor);
    KeyLine(out, u"SCALE").n(0).n(s.XFontStyle).x(s.XFontColor).n(s.YFontStyle).x(s.YFontColor);
    KeyLine(out, u"DATA").n(s.LegendFontStyle).x(s.LegendFontColor);
    KeyLine(out, u"PAST").fill(s.PastColor).n(s.PastPattern).n(s.BarSpaceType)
        .n(s.BarColorType).n(s.BarSpace);
    if (!data.Series.empty()) {
        KeyLine line(out, u"SUBSIDI");
        for (const SUBSIDI &e : data.Series) {
            line.n(e.Marker).n(e.ValueDisp).n(e.LineWidth).n(e.LineStyle).x(e.LineColor)
                .n(e.FillPattern).fill(e.FillColor).q(e.Name).n(e.SeriesGraph).n(e.ScaleSide)
                .n(e.OutMarkChange + 10 * e.JoinLine);
        }
    }
    if (!data.Items.empty()) {
        KeyLine line(out, u"ITEM");
        for (const GRAPH_ITEM &e : data.Items)
            line.n(e.FillPattern).fill(e.FillColor).q(e.Name);
    }
    {
        KeyLine line(out, u"GRIDDATAINF");
        line.q(data.GridName).n(s.ValueLimit).n(s.DataDirection).n(s.SkipFirstColumn)
            .n(s.HeaderMode);
        if (s.SeriesByName || s.TakeSeriesNames || s.NamesFromGridTitles)
            line.n(s.SeriesByName).n(s.SeriesNameColumn).n(s.TakeSeriesNames)
                .n(s.NamesFromGridTitles);
    }
    if (s.CsvAddType > 0)
        KeyLine(out, u"CSVADDTYPE").n(s.CsvAddType).n(s.AddCsvSkipFirst).n(s.AddCsvItemNames)
            .n(s.AddCsvSeriesNames).raw(data.AddCsvName);
    if (s.FromSubCsv > 0)
        KeyLine(out, u"FROMSUBCSV").n(s.FromSubCsv);
    if (s.TableSelect != 0) {
        KeyLine line(out, u"TABLESELECT");
        line.n(s.TableSelect).n(s.TableGraphType).n(s.TableRank).n(s.TableNames).raw(QString());
        // Every column is written, empty ones as -1, so that a set column
        // after an empty one is not lost (3, 0, 5 reads back as 3, 0, 5).
        int last = 0;
        for (int i = 0; i < 3; ++i) {
            if (s.TableCols[size_t(i)] != 0)
                last = i + 1;
        }
        for (int i = 0; i < last; ++i)
            line.n(s.TableCols[size_t(i)] - 1);
    }
    KeyLine(out, u"HANREI").n(s.Hanrei);
    if (round) {
        KeyLine(out, u"STRAPTYPE").n(s.StrapType);
    } else {
        KeyLine(out, u"LRFLAMETYPE").n(s.LrFlameType);
        KeyLine(out, u"XSTREDIT").n(s.XDataType).n(s.XNumLabelDir).n(s.XStrLabelDir);
        KeyLine(out, u"XMEMORIATRIVUTE").n(s.XAuto).n(s.XScaleHidden).n(s.XGridLine)
            .n(s.XSubScale).n(s.GridLineAxis).n(s.XComma);
        KeyLine(out, u"YMEMORIATRIVUTE").n(s.YAuto).n(s.YAxisDisp).n(s.YGridLine)
            .n(s.YSubScale).n(s.Y2Auto).n(s.YComma).n(s.YMinFixed).n(s.Y2MinFixed);
        KeyLine(out, u"MEMORI").f(s.XMin).f(s.XMax).f(s.XStep).f(s.YMin).f(s.YMax).f(s.YStep)
            .f(s.Y2Min).f(s.Y2Max).f(s.Y2Step);
        if (s.UclDisp != 0 || s.LclDisp != 0)
            KeyLine(out, u"MANAGELINE").f(s.UclValue).f(s.LclValue).n(s.UclDisp).n(s.LclDisp)
                .n(s.CtrlLineWidth).n(s.CtrlLineStyle).x(s.CtrlLineColor).n(s.CtrlFill)
                .n(s.CtrlFillPattern).x(s.CtrlFillColor);
        if (s.CenterDisp > 0)
            KeyLine(out, u"CENTERLINE").n(s.CenterDisp).n(s.CenterAtValue).n(s.CenterLineWidth)
                .n(s.CenterLineStyle).x(s.CenterLineColor).f(s.CenterX).f(s.CenterY);
        if (kind == 0 || kind == 1 || kind == 9 || kind == 10)
            KeyLine(out, u"INTERSECT").n(s.IntersectType).f(s.IntersectValue);
        if (kind == 11)
            KeyLine(out, u"KABUKATYP").n(s.KabukaType);
    }
    if (s.Disp3DType != 0)
        KeyLine(out, u"3DTYPE").n(s.Disp3DType).n(s.RotateY).n(s.RotateX).n(s.Height3D)
            .n(s.Depth3D);
    out += u'\n';
}
