#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace mavren::db {
class Query;
}

// One thing printed on a band, in report units (pixels of a 96 dpi screen: the portrait band
// is 718 units wide, the printable width of an A4 page with 10 mm margins).
struct QRPrintable {
    enum class Kind { Label, DBText, Image, SysDateTime, SysPageNumber, Shape };
    QString name;
    Kind kind = Kind::Label;
    QRect rect;        // left, top, width, height within the band
    QString caption;   // a label's text
    QString fieldName; // a data-aware text's field
    Qt::Alignment alignment = Qt::AlignLeft;
    bool alignToBand = false; // aligned right to the band rather than within its own box
    bool bold = false;
    int fontPointSize = 10;
    bool enabled = true;
    bool transparent = true;
    bool autoSize = false;
    int tag = 0;
    QImage picture;
};

// A horizontal band of the page.
struct QRBand {
    QString name;
    int height = 0;
    QColor color = Qt::white;
    bool lineAbove = false;
    std::vector<std::unique_ptr<QRPrintable>> printables;

    QRPrintable* find(const QString& printableName) const;
    // Adds a printable 10 units to the right of the rightmost one's right edge; on an empty
    // band, at its left.
    QRPrintable* addPrintable(QRPrintable::Kind kind, const QString& printableName = {});
    void remove(const QRPrintable* printable);
};

// The page layout of the listing reports: A4, 10 mm margins, the logo and title in the page
// header, the issue date and page number in the page footer, Arial. The report prints its
// dataset's rows, one detail band each, also when there is none.
class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);
    ~TF_Relatorio_Default5() override;

    enum class Orientation { Portrait, Landscape };
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    // The printable width of the page in report units: 718 in portrait, 1047 in landscape.
    int bandWidth() const;

    QString ReportTitle = QStringLiteral("Visualização");
    QPointer<mavren::db::Query> DataSet;

    QRBand QRBand2; // page header
    QRBand ColumnHeaderBand1;
    QRBand DetailBand1;
    QRBand QRBand4; // page footer
    QRPrintable* QRImage1;
    QRPrintable* QRLabel1;
    QRPrintable* QRLabel4;
    QRPrintable* QRLabel5;
    QRPrintable* QRSysData1;
    QRPrintable* QRLabel6;
    QRPrintable* QRSysData2;
    QRPrintable* QRShape2;
    QRPrintable* ShapeRodape;

    // The report's before-print event and the page header's: both load the logo.
    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

    // Prints every page onto the device (a QPrinter or a QPdfWriter); the number of pages.
    int print(QPagedPaintDevice* device);
    // Writes the pages to a PDF file; raises when the file could not be written.
    int printToPdf(const QString& fileName);
    // The print preview, maximized and zoomed to fit, until the user closes it. Its
    // "Salvar em PDF" asks for a file name and writes the pages there.
    void Preview();

private:
    void savePdfFrom(QWidget* preview);
    void CarregaLogotipo();
    void drawBand(QPainter& painter, const QRBand& band, int top, int row, int page) const;

    Orientation m_orientation = Orientation::Portrait;
};
