// card_sheet_floor: the speed floor for card sheets. The fixed 4-per-sheet card (stub with its
// lines and five numbers, rich card text, five big numbers, footer, control number, cut marks)
// drawn with bare QPainter straight onto QPdfWriter at 300 dpi: no tables, no report layer, no
// windows. Emissar's sheets are measured against it side by side (bench/sheets_vs_floor.sh), to
// see what the rest of a job costs beyond the drawing. It is the yardstick: what it draws and
// how stay as they are.
//
// Usage: card_sheet_floor N OUT.pdf [--dpi D] [--printer] [--no-embed]
//   N          number of cards (4 per A4 portrait page)
//   --dpi D    QPdfWriter resolution (default 300; Qt's own default is 1200)
//   --printer  QPrinter(PdfFormat) instead of QPdfWriter
//   --no-embed with --printer: QPrinter::setFontEmbeddingEnabled(false)
//
// Layout (mm): card band 200 x 69.85, 4 per page, left margin 10, top margin 7. Card c (1..N)
// carries the numbers c + k*N (k = 0..4) with D = max(4, ceil(log10(5N))) digits, value mod
// 10^D (for N = 2000: 4 digits, and 10000 prints as 0000).

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

const char* const cardText =
    "<p align=\"center\" style=\"margin:0; font-size:14pt; font-weight:bold\">"
    "RIFA BENEFICENTE DA ESCOLA ESTADUAL</p>"
    "<p align=\"center\" style=\"margin:0; font-size:8pt\">"
    "Pr&ecirc;mio: 1 bicicleta aro 29 + 1 cesta de Natal &mdash; <b>valor R$ 10,00</b></p>"
    "<p align=\"center\" style=\"margin:0; font-size:8pt\">"
    "Sorteio em 20/12/2025 pela extra&ccedil;&atilde;o da loteria <i>federal</i></p>";

constexpr double cardWidth = 200.0, cardHeight = 69.85, leftMargin = 10.0, topMargin = 7.0;

struct Options {
    long cards = 0;
    QString pdfFile;
    int dpi = 300;
    bool printer = false;
    bool noEmbed = false;
};

std::optional<Options> readOptions(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s N out.pdf [--dpi D] [--printer] [--no-embed]\n", argv[0]);
        return std::nullopt;
    }
    Options options;
    options.cards = std::atol(argv[1]);
    options.pdfFile = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--dpi") && i + 1 < argc) {
            options.dpi = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--printer")) {
            options.printer = true;
        } else if (!std::strcmp(argv[i], "--no-embed")) {
            options.noEmbed = true;
        } else {
            std::fprintf(stderr, "unknown arg %s\n", argv[i]);
            return std::nullopt;
        }
    }
    if (options.cards < 1) {
        std::fprintf(stderr, "N must be >= 1\n");
        return std::nullopt;
    }
    return options;
}

// The output device: one of the two owners holds it, `device` points at it.
struct Output {
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPrinter> printer;
    QPagedPaintDevice* device = nullptr;
};

void openOutput(const Options& options, Output& output)
{
    if (options.printer) {
        output.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        output.printer->setOutputFormat(QPrinter::PdfFormat);
        output.printer->setOutputFileName(options.pdfFile);
        output.printer->setResolution(options.dpi);
        output.printer->setFontEmbeddingEnabled(!options.noEmbed);
        output.printer->setFullPage(true);
        output.device = output.printer.get();
    } else {
        output.writer = std::make_unique<QPdfWriter>(options.pdfFile);
        output.writer->setResolution(options.dpi);
        output.writer->setCreator(QStringLiteral("card_sheet_floor"));
        output.device = output.writer.get();
    }
    output.device->setPageSize(QPageSize(QPageSize::A4));
    output.device->setPageOrientation(QPageLayout::Portrait);
    output.device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QFont arial(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The card's five numbers as printed: D digits, value mod 10^D.
class CardNumbers {
public:
    explicit CardNumbers(long cards) : m_cards(cards)
    {
        m_digits = std::max(4, int(std::ceil(std::log10(5.0 * double(cards)) - 1e-9)));
        for (int i = 0; i < m_digits; ++i)
            m_modulus *= 10;
    }
    int digits() const { return m_digits; }
    QString number(long card, int k) const
    {
        return QString::number((card + k * m_cards) % m_modulus)
            .rightJustified(m_digits, QLatin1Char('0'));
    }

private:
    long m_cards;
    int m_digits = 4;
    long m_modulus = 1;
};

// Everything made once and drawn on every card: fonts, pens, the laid-out card text.
class FloorCard {
public:
    FloorCard(QPagedPaintDevice* device, int dpi, const CardNumbers& numbers)
        : m_mm(dpi / 25.4), m_numbers(numbers),
          m_solid(Qt::black, 0.2 * m_mm, Qt::SolidLine, Qt::FlatCap),
          m_dotted(Qt::black, 0.3 * m_mm, Qt::DotLine, Qt::FlatCap)
    {
        m_text.documentLayout()->setPaintDevice(device); // laid out in the PDF's resolution
        m_text.setDefaultFont(arial(8));
        m_text.setDocumentMargin(0);
        m_text.setHtml(QString::fromUtf8(cardText));
        m_text.setTextWidth(140 * m_mm);
    }

    void draw(QPainter& p, long card, int slot)
    {
        const double y0 = topMargin + slot * cardHeight;
        QString nums[5];
        for (int k = 0; k < 5; ++k)
            nums[k] = m_numbers.number(card, k);
        const QString control = QStringLiteral("Controle venda: ") + QString::number(card);
        drawStub(p, leftMargin, y0, nums, control);
        drawFace(p, leftMargin, y0, nums, control);
    }

private:
    // The left stub (0..50 mm) and the dotted cut line beside it.
    void drawStub(QPainter& p, double x0, double y0, const QString (&nums)[5],
                  const QString& control) const
    {
        p.setPen(m_textPen);
        p.setFont(m_stubTitle);
        drawLeft(p, rect(x0 + 3, y0 + 3, 44, 6), QStringLiteral("Controle da rifa"));
        p.setFont(m_stub);
        drawLeft(p, rect(x0 + 3, y0 + 12, 44, 6), QStringLiteral("Nome:______________________"));
        drawLeft(p, rect(x0 + 3, y0 + 20, 44, 6), QStringLiteral("____________________________"));
        drawLeft(p, rect(x0 + 3, y0 + 28, 44, 6), QStringLiteral("Fone:______________________"));
        p.setFont(m_stubNumbers);
        drawCentred(p, rect(x0 + 3, y0 + 40, 44, 6), joined(nums, QStringLiteral(" ")));
        p.setFont(m_stub);
        drawLeft(p, rect(x0 + 3, y0 + 58, 44, 6), control);

        p.setPen(m_dotted);
        p.drawLine(point(x0 + 50, y0 + 1), point(x0 + 50, y0 + cardHeight - 1));
    }

    // The card itself (52..200 mm): the one laid-out card text, the numbers, footer, control
    // number, and the cut marks at the band's bottom corners.
    void drawFace(QPainter& p, double x0, double y0, const QString (&nums)[5],
                  const QString& control)
    {
        p.save();
        p.translate(point(x0 + 55, y0 + 4));
        m_text.drawContents(&p);
        p.restore();

        p.setPen(m_textPen);
        p.setFont(m_bigNumbers);
        drawCentred(p, rect(x0 + 52, y0 + 27, 146, 12), joined(nums, QString(5, QLatin1Char(' '))));
        p.setFont(m_footer);
        drawCentred(p, rect(x0 + 52, y0 + 50, 146, 5),
                    QStringLiteral("Guarde este bilhete. Prêmio entregue mediante apresentação do "
                                   "canhoto."));
        p.setFont(m_control);
        drawLeft(p, rect(x0 + 55, y0 + 61, 60, 4), control);

        p.setPen(m_solid);
        p.drawLine(point(x0, y0 + cardHeight), point(x0 + 5, y0 + cardHeight));
        p.drawLine(point(x0 + cardWidth - 5, y0 + cardHeight),
                   point(x0 + cardWidth, y0 + cardHeight));
    }

    QRectF rect(double x, double y, double w, double h) const
    {
        return QRectF(x * m_mm, y * m_mm, w * m_mm, h * m_mm);
    }
    QPointF point(double x, double y) const { return QPointF(x * m_mm, y * m_mm); }
    static void drawLeft(QPainter& p, const QRectF& box, const QString& text)
    {
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    static void drawCentred(QPainter& p, const QRectF& box, const QString& text)
    {
        p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, text);
    }
    static QString joined(const QString (&nums)[5], const QString& gap)
    {
        return nums[0] + gap + nums[1] + gap + nums[2] + gap + nums[3] + gap + nums[4];
    }

    const double m_mm; // device units per mm
    const CardNumbers& m_numbers;
    const QFont m_stubTitle = arial(9, true);
    const QFont m_stub = arial(8);
    const QFont m_stubNumbers = arial(7);
    const QFont m_bigNumbers = arial(20, true);
    const QFont m_footer = arial(8);
    const QFont m_control = arial(6);
    const QPen m_solid;
    const QPen m_dotted;
    const QPen m_textPen{Qt::black};
    QTextDocument m_text;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options)
        return 2;

    QElapsedTimer timer;
    timer.start();
    Output output;
    openOutput(*options, output);
    const CardNumbers numbers(options->cards);
    FloorCard card(output.device, options->dpi, numbers);

    QPainter p;
    if (!p.begin(output.device)) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    long pages = 1;
    for (long c = 1; c <= options->cards; ++c) {
        const int slot = int((c - 1) % 4);
        if (slot == 0 && c > 1) {
            output.device->newPage();
            ++pages;
        }
        card.draw(p, c, slot);
    }
    p.end();

    std::fprintf(stderr,
                 "card_sheet_floor: N=%ld pages=%ld dpi=%d digits=%d device=%s embed=%s "
                 "time=%.3fs\n",
                 options->cards, pages, options->dpi, numbers.digits(),
                 options->printer ? "QPrinter" : "QPdfWriter", options->noEmbed ? "off" : "on",
                 timer.elapsed() / 1000.0);
    return 0;
}
