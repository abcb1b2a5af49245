#include "designer/props/freelinepages.h"

namespace {

constexpr long long kMaxCoordinate = 1000000;

} // namespace

void PolyPageLogic::Activate(const ShapeSheetItems &sheet)
{
    open = sheet.shapeCode != 0 ? 1 : 0;
}

void PolyPageLogic::Leave(ShapeSheetItems &sheet) const
{
    if (open < 0)
        return;
    sheet.shapeCode = open;
    if (open == 1) {
        sheet.sharpJoin = 0;
        sheet.joinsAllowed = 0;
    } else {
        sheet.joinsAllowed = 1;
    }
}

void PolyDotPageLogic::Activate()
{
    for (POINT &p : points) {
        p.x += offsetX;
        p.y -= offsetY;
    }
    selected = points.empty() ? -1 : 0;
}

void PolyDotPageLogic::Leave()
{
    for (POINT &p : points) {
        p.x -= offsetX;
        p.y += offsetY;
    }
}

QStringList PolyDotPageLogic::RowLabels() const
{
    QStringList rows;
    for (size_t i = 0; i < points.size(); ++i)
        rows << QStringLiteral("点%1").arg(i + 1);
    return rows;
}

int PolyDotPageLogic::shownX() const
{
    return selected >= 0 ? points[size_t(selected)].x : 0;
}

int PolyDotPageLogic::shownY() const
{
    return selected >= 0 ? -points[size_t(selected)].y : 0;
}

void PolyDotPageLogic::Select(int row)
{
    selected = row >= 0 && size_t(row) < points.size() ? row : -1;
}

void PolyDotPageLogic::SetXText(const QString &text)
{
    if (selected >= 0)
        points[size_t(selected)].x = LeadingInteger(text);
}

void PolyDotPageLogic::SetYText(const QString &text)
{
    if (selected >= 0)
        points[size_t(selected)].y = -LeadingInteger(text);
}

void PolyDotPageLogic::SpinX(int steps)
{
    if (selected >= 0)
        points[size_t(selected)].x += steps;
}

void PolyDotPageLogic::SpinY(int steps)
{
    // The up arrow increases the shown Y, which grows downwards.
    if (selected >= 0)
        points[size_t(selected)].y -= steps;
}

QString PolyDotPageLogic::CanDelete() const
{
    if (points.size() <= size_t(kMinPoints))
        return QStringLiteral("点数は２点以上必要です。");
    if (selected < 0)
        return QStringLiteral("削除したい点のを指定してください。");
    return QString();
}

QString PolyDotPageLogic::Delete()
{
    const QString message = CanDelete();
    if (!message.isEmpty())
        return message;
    points.erase(points.begin() + selected);
    if (size_t(selected) >= points.size())
        selected = int(points.size()) - 1;
    return QString();
}

QString PolyDotPageLogic::CanInsert() const
{
    if (points.size() >= size_t(kMaxPoints))
        return QStringLiteral("これ以上追加できません。");
    if (selected < 0)
        return QStringLiteral("追加したい点の場所を指定してください。");
    return QString();
}

QString PolyDotPageLogic::CanAppend() const
{
    if (points.size() >= size_t(kMaxPoints))
        return QStringLiteral("これ以上追加できません。");
    return QString();
}

POINT PolyDotPageLogic::InsertBase() const
{
    return selected >= 0 ? points[size_t(selected)] : POINT{0, 0};
}

void PolyDotPageLogic::Insert(const POINT &point)
{
    if (!CanInsert().isEmpty())
        return;
    points.insert(points.begin() + selected, point);
}

void PolyDotPageLogic::Append(const POINT &point)
{
    if (!CanAppend().isEmpty())
        return;
    points.push_back(point);
}

PolyNewDotLogic::PolyNewDotLogic(const POINT &base)
    : xText(QString::number(base.x + 10)), yText(QString::number(10 - base.y))
{
}

bool PolyNewDotLogic::Accept(POINT *point, QString *message) const
{
    if (xText.trimmed().isEmpty() || yText.trimmed().isEmpty()) {
        if (message)
            *message = QStringLiteral("数値を入力してください。");
        return false;
    }
    if (point)
        *point = POINT{LeadingInteger(xText), -LeadingInteger(yText)};
    return true;
}

int LeadingInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (negative || (i < t.size() && t[i] == u'+'))
        ++i;
    long long value = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        value = value * 10 + (t[i].unicode() - u'0');
        // Form coordinates stay far inside this (100 m); a longer number stops growing.
        if (value >= kMaxCoordinate) {
            value = kMaxCoordinate;
            break;
        }
    }
    return int(negative ? -value : value);
}
