#include "workspace/text/richtextbound.h"

#include <QVector>

namespace richtext {

namespace {

// Elements that never hold others.
bool isVoid(const QString &name)
{
    static const char *const names[] = {"br", "img", "hr", "meta", "input", "col", "link", "area",
                                        "base", "param", "source", "wbr", "embed", "track"};
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

bool isList(const QString &name)
{
    return name == QLatin1String("ul") || name == QLatin1String("ol") || name == QLatin1String("dl");
}

bool isTablePart(const QString &name)
{
    static const char *const names[] = {"tr", "td", "th", "thead", "tbody", "tfoot", "caption", "colgroup"};
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

// An element the text engine closes when one of its kind opens right inside it.
bool closesItsKind(const QString &name)
{
    static const char *const names[] = {"p", "li", "dt", "dd", "tr", "td", "th", "option"};
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

struct Open {
    QString name;
    bool kept;
};

// Where the tag that starts at i ends (one past '>'), quoted values skipped
// as the text engine skips them (a quote right after "="); -1 when it never
// ends.
int tagEnd(const QString &text, int i)
{
    QChar quote;
    QChar before;
    for (int j = i + 1; j < text.size(); ++j) {
        const QChar c = text.at(j);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && before == QLatin1Char('=')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return j + 1;
        }
        if (!c.isSpace())
            before = c;
    }
    return -1;
}

int skipSpace(const QString &text, int i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

} // namespace

QString bounded(const QString &html)
{
    if (!html.contains(QLatin1Char('<')))
        return html;
    QString out;
    out.reserve(html.size());
    QVector<Open> stack;
    int open = 0, tables = 0, lists = 0; // kept elements open now
    int droppedTables = 0; // tables taken out, open now
    int cells = 0; // cells kept in the whole text
    QVector<int> rowCells; // cells kept in each kept row open now, innermost last
    const auto pop = [&](int from) {
        for (int k = stack.size() - 1; k >= from; --k) {
            const Open &o = stack.at(k);
            if (o.kept) {
                --open;
                tables -= o.name == QLatin1String("table");
                lists -= isList(o.name);
                if (o.name == QLatin1String("tr"))
                    rowCells.removeLast();
            } else {
                droppedTables -= o.name == QLatin1String("table");
            }
        }
        stack.resize(from);
    };

    int i = 0;
    while (i < html.size()) {
        const int lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out += QStringView(html).mid(i);
            break;
        }
        out += QStringView(html).mid(i, lt - i);
        if (html.midRef(lt, 4) == QLatin1String("<!--")) {
            const int close = html.indexOf(QLatin1String("-->"), lt + 4);
            const int end = close < 0 ? html.size() : close + 3;
            out += QStringView(html).mid(lt, end - lt);
            i = end;
            continue;
        }
        int nameStart = skipSpace(html, lt + 1);
        const bool closing = nameStart < html.size() && html.at(nameStart) == QLatin1Char('/');
        if (closing)
            nameStart = skipSpace(html, nameStart + 1);
        int nameEnd = nameStart;
        while (nameEnd < html.size() && (html.at(nameEnd).isLetterOrNumber()) && html.at(nameEnd).unicode() < 128)
            ++nameEnd;
        const int end = nameEnd > nameStart ? tagEnd(html, lt) : -1;
        if (end < 0 || !html.at(nameStart).isLetter()) {
            // Not a tag: "<" as text, as the text engine reads it.
            out += QLatin1Char('<');
            i = lt + 1;
            continue;
        }
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        const QStringView tag = QStringView(html).mid(lt, end - lt);
        i = end;

        if (closing) {
            int k = stack.size() - 1;
            while (k >= 0 && stack.at(k).name != name)
                --k;
            if (k < 0) {
                out += tag; // closes nothing; the engine ignores it too
                continue;
            }
            const bool wasKept = stack.at(k).kept;
            if (wasKept) {
                out += tag;
            } else {
                // Its own close is not written: what was kept inside it is
                // closed here, or it would stay open past our count.
                for (int j = stack.size() - 1; j > k; --j) {
                    if (stack.at(j).kept)
                        out += QStringLiteral("</") + stack.at(j).name + QLatin1Char('>');
                }
            }
            pop(k);
            continue;
        }
        // "<table/>" may still open a table to the engine: only elements
        // that hold nothing are taken as closed.
        if (isVoid(name)) {
            // Nothing opens; a cell part of a table taken out goes with it.
            if (!(droppedTables > 0 && isTablePart(name)))
                out += tag;
            continue;
        }
        if (closesItsKind(name) && !stack.isEmpty() && stack.last().name == name)
            pop(stack.size() - 1);

        const bool isCell = name == QLatin1String("td") || name == QLatin1String("th");
        bool keep = open < kMaxDepth;
        if (name == QLatin1String("table"))
            keep = keep && tables < kMaxTableDepth && droppedTables == 0 && cells < kMaxCells;
        else if (isList(name))
            keep = keep && lists < kMaxListDepth;
        else if (isTablePart(name))
            keep = keep && droppedTables == 0 && cells < kMaxCells;
        if (isCell && keep && !rowCells.isEmpty())
            keep = rowCells.last() < kMaxCellsPerRow;
        stack.append({name, keep});
        if (keep) {
            ++open;
            tables += name == QLatin1String("table");
            lists += isList(name);
            if (name == QLatin1String("tr"))
                rowCells.append(0);
            if (isCell) {
                ++cells;
                if (!rowCells.isEmpty())
                    ++rowCells.last();
            }
            out += tag;
        } else {
            droppedTables += name == QLatin1String("table");
            // Cells taken out stay apart in the flat text.
            if (name == QLatin1String("td") || name == QLatin1String("th"))
                out += QLatin1Char(' ');
            else if (name == QLatin1String("tr") || name == QLatin1String("li") || name == QLatin1String("p"))
                out += QStringLiteral("<br />");
        }
    }
    return out;
}

} // namespace richtext
