/*
 * Reads and writes the layout of the "4 a 28" sheet as a one-record Dataset file. The file holds a
 * top and a left field for each box, the grid's rows and columns, and the stub choice. Reading
 * starts from the default boxes, lays the file's values over them and settles the grid as the
 * editor does. Boxes still at their defaults then follow the card's new size, and the code boxes
 * go beside the card numbers when the file has no places for them. The same box order drives field
 * names, captions, which boxes print and the check that printed boxes lie inside the card.
 */
#include "CardLayoutFile.h"

#include "Dataset.h"
#include "FileNames.h"
#include "ReadFile.h"

#include <QStringList>

namespace zelvora {

namespace {

// Card panel: the card at report scale, within these totals for the grid, inside a one-pixel
// border.
constexpr int cardAreaWidth = 782;
constexpr int cardAreaHeight = 1055;
constexpr int borderWidth = 1;

// Each box's field prefix in the file, in the order of its fields.
QString fieldPrefix(size_t box)
{
    // Example: box 2 gives "CQ3" and box 7 gives "Q2", so box 7's fields are "Q2Top" and "Q2Left".
    // The switch names the remaining boxes; any index past stubCheckCode gets the QR code's
    // prefix.
    if (box < cardBox::stubCardNumber)
        return QStringLiteral("CQ%1").arg(box + 1);
    if (box >= cardBox::firstNumber && box < cardBox::cardNumber)
        return QStringLiteral("Q%1").arg(box - cardBox::firstNumber + 1);
    switch (box) {
    case cardBox::stubCardNumber:
        return QStringLiteral("CCart");
    case cardBox::cardNumber:
        return QStringLiteral("Cart");
    case cardBox::checkCode:
        return QStringLiteral("Cod");
    case cardBox::stubCheckCode:
        return QStringLiteral("CCod");
    default:
        return QStringLiteral("QR");
    }
}

QString topField(size_t box)
{
    return fieldPrefix(box) + QStringLiteral("Top");
}
QString leftField(size_t box)
{
    return fieldPrefix(box) + QStringLiteral("Left");
}

std::optional<int> intIn(const Dataset& table, const QString& field)
{
    // No current record, a missing value, or a value that does not convert to an integer all give
    // nullopt, which callers treat as an absent field.
    const QVariant v = table.hasCurrent() ? table.value(field) : QVariant();
    bool ok = false;
    const int value = v.toInt(&ok);
    return v.isValid() && ok ? std::optional<int>(value) : std::nullopt;
}

QString notReadNotice(const Status& read)
{
    const QString defaults = QStringLiteral("Os quadros da folha de 4 a 28 cartelas ficam nas "
                                            "posições iniciais.");
    // A file that only could not be reached may be whole: closing the editor will not replace it.
    if (!read.isDamage())
        return QStringLiteral("%1 O arquivo não foi alterado.\n\n%2").arg(read.message(), defaults);
    return QStringLiteral("%1\n\n%2 %3")
        .arg(read.message(), setAsideDamagedSaying(layoutFileName), defaults);
}

struct FileLayout {
    CardLayout layout;
    // Stays true unless a code box lacks its top or its left; false makes readLayoutFile place the
    // codes itself.
    bool codePlacesRead = true;
    QString notice;
};

// The file's boxes and grid over the defaults, as written.
void readFile(FileLayout& read)
{
    Dataset table(layoutFileName);
    if (Status opened = table.open(); !opened) {
        read.notice = notReadNotice(opened);
        return;
    }
    table.first();
    CardLayout& l = read.layout;
    // Kept so that a box missing its left can restore every box, including those already moved by
    // earlier fields.
    const CardBoxPlaces defaults = l.boxes;
    for (size_t i = 0; i < cardBox::inEveryFile; ++i) {
        const std::optional<int> top = intIn(table, topField(i));
        if (top)
            l.boxes[i].moveTop(*top);
        // A left is read only where there was a top, so a missing top counts as a missing left.
        const std::optional<int> left = top ? intIn(table, leftField(i)) : std::nullopt;
        if (!left) {
            // The grid and the stub keep their defaults.
            l.boxes = defaults;
            read.notice = notReadNotice(
                Status::damaged(QStringLiteral("O arquivo %1 não tem a posição do quadro \"%2\".")
                                    .arg(layoutFileName, cardBoxCaption(i))));
            // Returns before the codes and the grid are read, so they keep their defaults and
            // codePlacesRead stays true.
            return;
        }
        l.boxes[i].moveLeft(*left);
    }
    // Files of the earlier programs have no places for the codes.
    for (size_t i = cardBox::inEveryFile; i < cardBox::count; ++i) {
        const std::optional<int> top = intIn(table, topField(i));
        const std::optional<int> left = intIn(table, leftField(i));
        if (top && left)
            l.boxes[i].moveTopLeft({*left, *top});
        read.codePlacesRead = read.codePlacesRead && top && left;
    }
    const std::optional<int> rows = intIn(table, QStringLiteral("Linhas"));
    const std::optional<int> columns = intIn(table, QStringLiteral("Colunas"));
    const std::optional<int> stub = intIn(table, QStringLiteral("SCanhoto"));
    // The grid is taken only when all three fields are read; a file missing one of them keeps the
    // whole default grid. Any nonzero SCanhoto suppresses the stub.
    if (rows && columns && stub) {
        l.rows = *rows;
        l.columns = *columns;
        l.stubSuppressed = *stub != 0;
    }
}

} // namespace

QSize cardInside(int columns, int rows)
{
    // Example: 2 columns and 5 rows give 782/2 − 2 = 389 wide and 1055/5 − 2 = 209 high, using
    // integer division.
    return QSize(cardAreaWidth / columns - 2 * borderWidth, cardAreaHeight / rows - 2 * borderWidth);
}

int settledColumns(std::optional<int> typed)
{
    const int value = typed.value_or(2);
    // A missing value and a value outside 1 to 4, such as 5, both give 2.
    return value < 1 || value > 4 ? 2 : value;
}

int settledRows(std::optional<int> typed)
{
    if (!typed)
        return 2;
    // Rows outside 2 to 7 give 5; only a missing value gives 2.
    return *typed < 2 || *typed > 7 ? 5 : *typed;
}

void followCard(CardBoxPlaces& boxes, std::optional<QSize> from, QSize to)
{
    const CardBoxPlaces now = defaultBoxPlaces(to);
    const std::optional<CardBoxPlaces> before =
        from ? std::optional(defaultBoxPlaces(*from)) : std::nullopt;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QPoint at = boxes[i].topLeft();
        // A box counts as not placed by the user when its top-left sits exactly at its default for
        // `from` or at an earlier version's place. Any other place is kept.
        if ((before && at == (*before)[i].topLeft()) || standsAsEarlierDesigned(i, at))
            boxes[i].moveTopLeft(now[i].topLeft());
        // The size follows the new card even for a box the user placed.
        boxes[i].setSize(now[i].size());
    }
}

LayoutStart readLayoutFile()
{
    FileLayout read;
    CardLayout& l = read.layout;
    // The defaults are computed for the grid a fresh CardLayout starts with, and the file's values
    // then overlay them.
    QSize card = cardInside(l.columns, l.rows);
    l.boxes = defaultBoxPlaces(card);
    if (fileExistsAnyCase(layoutFileName))
        readFile(read);
    // Columns first, with the rows as read, then the rows, as the editor's boxes apply them.
    l.columns = settledColumns(l.columns);
    // Rows already in 2 to 7 are kept and others settle, so the boxes follow the card from the
    // grid the defaults were made for to the settled grid.
    const int rowsNow = l.rows >= 2 && l.rows <= 7 ? l.rows : settledRows(l.rows);
    followCard(l.boxes, card, cardInside(l.columns, rowsNow));
    card = cardInside(l.columns, rowsNow);
    l.rows = settledRows(l.rows);
    followCard(l.boxes, card, cardInside(l.columns, l.rows));
    // Only the code entries are taken from the copy, so every other box stays exactly as it was
    // read and followed.
    if (!read.codePlacesRead) {
        CardBoxPlaces placed = l.boxes;
        placeCodesBesideCardNumbers(cardInside(l.columns, l.rows), placed);
        for (size_t i = cardBox::inEveryFile; i < cardBox::count; ++i)
            l.boxes[i] = placed[i];
    }
    return {l, read.notice};
}

Status writeLayoutFile(const CardLayout& layout)
{
    // A file that exists but cannot be read whole is left in place, and nothing is written.
    if (fileExistsAnyCase(layoutFileName)) {
        QByteArray bytes;
        if (Status read = readWholeFile(resolveFileName(layoutFileName), bytes); !read)
            return Status::fail(read.message() + QStringLiteral(" O arquivo não foi substituído."));
    }
    // The fields the earlier programs read come first, in their order; the codes' places after.
    QList<FieldDef> fields;
    const auto addBoxFields = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            fields.append({topField(i), FieldType::Integer});
            fields.append({leftField(i), FieldType::Integer});
        }
    };
    // Field order: the twelve boxes' tops and lefts, then Linhas, Colunas and SCanhoto, then the
    // three code boxes, so the earlier programs' fields keep their positions.
    addBoxFields(0, cardBox::inEveryFile);
    fields.append({QStringLiteral("Linhas"), FieldType::Integer});
    fields.append({QStringLiteral("Colunas"), FieldType::Integer});
    fields.append({QStringLiteral("SCanhoto"), FieldType::Boolean});
    addBoxFields(cardBox::inEveryFile, cardBox::count);
    // The new file replaces the old one in a single step, so a failed write keeps the old one.
    Dataset table(layoutFileName);
    Status s = table.createDataset(fields);
    if (s)
        s = table.append();
    if (s) {
        for (size_t i = 0; i < cardBox::count; ++i) {
            table.setInt(topField(i), layout.boxes[i].y());
            table.setInt(leftField(i), layout.boxes[i].x());
        }
        table.setInt(u"Linhas", layout.rows);
        table.setInt(u"Colunas", layout.columns);
        table.setBool(u"SCanhoto", layout.stubSuppressed);
        s = table.post();
    }
    if (s)
        s = table.close();
    return s;
}

void choosePrintedBoxes(CardLayout& layout, int numbersPerCard, bool codes, bool qrCodes)
{
    const bool stub = !layout.stubSuppressed;
    // Example: 3 numbers with the stub shown print boxes 0 to 2 and 6 to 8, but not 3, 4, 9 or 10.
    // More than five numbers print all five.
    for (size_t j = 0; j < 5; ++j) {
        const bool has = int(j) < numbersPerCard;
        layout.printed[cardBox::firstNumber + j] = has;
        layout.printed[j] = has && stub;
    }
    layout.printed[cardBox::stubCardNumber] = stub;
    layout.printed[cardBox::cardNumber] = true;
    layout.printed[cardBox::checkCode] = codes;
    layout.printed[cardBox::stubCheckCode] = codes && stub;
    // The QR code prints only when check codes print as well.
    layout.printed[cardBox::qrCode] = codes && qrCodes;
}

QString bringBoxesInside(CardLayout& layout)
{
    const QSize card = cardInside(layout.columns, layout.rows);
    QStringList moved;
    for (size_t i = 0; i < cardBox::count; ++i) {
        QRect& box = layout.boxes[i];
        // Boxes that do not print are left wherever they are. Containment is checked against the
        // whole card, with no margin.
        if (!layout.printed[i] || QRect(QPoint(), card).contains(box))
            continue;
        // placedInside clamps the top-left so the box ends edgeGap inside the right and bottom
        // edges and never goes below 0; the box's size is unchanged.
        box.moveTopLeft(placedInside(card, box.topLeft(), box.size()).topLeft());
        moved << QStringLiteral("\"%1\"").arg(cardBoxCaption(i));
    }
    if (moved.isEmpty())
        return QString();
    // One moved box takes the singular text; several are listed as quoted captions separated by
    // commas.
    const QString text =
        moved.size() == 1
            ? QStringLiteral("O quadro %1 estava fora da cartela e foi trazido para dentro dela, "
                             "onde é impresso.")
            : QStringLiteral("Os quadros %1 estavam fora da cartela e foram trazidos para "
                             "dentro dela, onde são impressos.");
    return text.arg(moved.join(QStringLiteral(", "))) +
           QStringLiteral(" Confira as posições dos quadros.");
}

QString cardBoxCaption(size_t box)
{
    if (box < cardBox::stubCardNumber)
        return QStringLiteral("Canhoto N%1").arg(box + 1);
    if (box >= cardBox::firstNumber && box < cardBox::cardNumber)
        return QStringLiteral("Numero %1").arg(box - cardBox::firstNumber + 1);
    switch (box) {
    case cardBox::stubCardNumber:
        return QStringLiteral("Canh.Cart.");
    case cardBox::cardNumber:
        return QStringLiteral("Cartela");
    case cardBox::checkCode:
        return QStringLiteral("Código");
    case cardBox::stubCheckCode:
        return QStringLiteral("Canh.Código");
    default:
        return QStringLiteral("QR code");
    }
}

} // namespace zelvora
