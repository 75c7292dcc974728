#include "map/map_selector.h"

#include "app/app_context.h"
#include "app/launch_services.h"
#include "common/twips.h"
#include "map/map_files.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace {

QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// The client area of the 8340 x 3315 twips tool window, less its small title bar and thin border.
constexpr int ClientWidthTwips = 8280;
constexpr int ClientHeightTwips = 3300;

} // namespace

Form5::Form5(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Map Selector"));
    // A fixed tool window without minimise and maximise buttons, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    setFont(font);
    buildLayout();
    setFixedSize(px(ClientWidthTwips), px(ClientHeightTwips));
    Load();
}

void Form5::buildLayout()
{
    Frame1 = new QGroupBox(QStringLiteral("Select Map"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 0, 4695, 2775));

    File1 = new QListWidget(Frame1);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twipsRect(120, 360, 4455, 2235));
    File1->setSelectionMode(QAbstractItemView::SingleSelection);

    Label1 = new QLabel(QStringLiteral("Preview map"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    Label1->move(px(4980), px(240));
    Label1->adjustSize();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(4980, 480, 3195, 2175));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setAlignment(Qt::AlignCenter);

    auto button = [this](const char* name, const QString& caption, QRect place) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("OK"), twipsRect(120, 2880, 1455, 375));
    Command1->setDefault(true);
    Command2 = button("Command2", QStringLiteral("Cancel"), twipsRect(1800, 2880, 1335, 375));
    Command3 = button("Command3", QStringLiteral("Download Maps..."), twipsRect(6600, 2880, 1575, 375));

    connect(File1, &QListWidget::currentRowChanged, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form5::Command3_Click);
}

QString Form5::mapsFolder() const { return m_context.folder.file(mapfiles::MapsFolder); }

void Form5::Load()
{
    const QSignalBlocker quiet(File1);
    File1->addItems(mapfiles::MapPictureNames(mapsFolder()));
    File1->setCurrentRow(-1);
}

void Form5::File1_Click()
{
    const QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    QImage picture;
    if (!picture.load(mapsFolder() + u'/' + item->text()) || picture.isNull())
        return; // the previous preview stays
    // Stretched to the box once, so a big map is not scaled again at every repaint.
    Image1->setPixmap(QPixmap::fromImage(
        picture.scaled(Image1->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void Form5::File1_DblClick() { Command1_Click(); }

void Form5::Command1_Click()
{
    const QListWidgetItem* item = File1->currentItem();
    // With no file selected the path would name the Maps folder itself: OK then does nothing.
    if (!item || !item->isSelected())
        return;
    m_context.values.CurrentMap = mapsFolder() + u'/' + item->text();
    accept();
}

void Form5::Command2_Click() { reject(); }

void Form5::Command3_Click()
{
    std::int16_t page = 2;
    OpenWebPage(*m_context.shell, m_context.info, page);
}
