#include "map/map_selector.h"

#include "app/app_context.h"
#include "app/launch_services.h"
#include "common/fonts.h"
#include "common/picture_file.h"
#include "common/twips.h"
#include "map/map_files.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace {

// The client area of the 8340 x 3315 twips tool window, less its small title bar and thin border.
constexpr int ClientWidthTwips = 8280;
constexpr int ClientHeightTwips = 3300;

} // namespace

MapSelector::MapSelector(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Map Selector"));
    // A fixed tool window without minimise and maximise buttons, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(dialogFont());
    buildLayout();
    setFixedSize(px(ClientWidthTwips), px(ClientHeightTwips));
    load();
}

void MapSelector::buildLayout()
{
    m_ui.frame = new QGroupBox(QStringLiteral("Select Map"), this);
    m_ui.frame->setObjectName(QStringLiteral("Frame1"));
    m_ui.frame->setGeometry(twipsRect(120, 0, 4695, 2775));

    m_ui.mapList = new QListWidget(m_ui.frame);
    m_ui.mapList->setObjectName(QStringLiteral("File1"));
    m_ui.mapList->setGeometry(twipsRect(120, 360, 4455, 2235));
    m_ui.mapList->setSelectionMode(QAbstractItemView::SingleSelection);

    m_ui.previewCaption = new QLabel(QStringLiteral("Preview map"), this);
    m_ui.previewCaption->setObjectName(QStringLiteral("Label1"));
    QFont underlined = m_ui.previewCaption->font();
    underlined.setUnderline(true);
    m_ui.previewCaption->setFont(underlined);
    m_ui.previewCaption->move(px(4980), px(240));
    m_ui.previewCaption->adjustSize();

    m_ui.preview = new QLabel(this);
    m_ui.preview->setObjectName(QStringLiteral("Image1"));
    m_ui.preview->setGeometry(twipsRect(4980, 480, 3195, 2175));
    m_ui.preview->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_ui.preview->setAlignment(Qt::AlignCenter);

    auto button = [this](const char* name, const QString& caption, QRect place) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };
    m_ui.okButton = button("Command1", QStringLiteral("OK"), twipsRect(120, 2880, 1455, 375));
    m_ui.okButton->setDefault(true);
    m_ui.cancelButton = button("Command2", QStringLiteral("Cancel"), twipsRect(1800, 2880, 1335, 375));
    m_ui.downloadButton = button("Command3", QStringLiteral("Download Maps..."), twipsRect(6600, 2880, 1575, 375));

    m_ui.mapList->setAccessibleName(QStringLiteral("Maps"));
    m_ui.preview->setAccessibleName(QStringLiteral("Map preview"));

    connect(m_ui.mapList, &QListWidget::currentRowChanged, this, [this] { showPreview(); });
    connect(m_ui.mapList, &QListWidget::itemDoubleClicked, this, [this] { chooseByDoubleClick(); });
    connect(m_ui.okButton, &QPushButton::clicked, this, &MapSelector::choose);
    connect(m_ui.cancelButton, &QPushButton::clicked, this, &MapSelector::cancel);
    connect(m_ui.downloadButton, &QPushButton::clicked, this, &MapSelector::downloadMaps);
}

QString MapSelector::mapsFolder() const { return m_context.folder.file(mapfiles::MapsFolder); }

void MapSelector::load()
{
    {
        const QSignalBlocker quiet(m_ui.mapList);
        m_ui.mapList->addItems(mapfiles::mapPictureNames(mapsFolder()));
        if (m_ui.mapList->count() == 0)
            return;
        // The current map's entry (else the first) is selected and previewed, so OK and Enter take the
        // map that is shown.
        const QString current = QFileInfo(m_context.values.CurrentMap).fileName();
        int row = 0;
        for (int i = 0; i < m_ui.mapList->count(); ++i) {
            if (m_ui.mapList->item(i)->text().compare(current, Qt::CaseInsensitive) == 0) {
                row = i;
                break;
            }
        }
        m_ui.mapList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    showPreview();
}

void MapSelector::showPreview()
{
    const QListWidgetItem* item = m_ui.mapList->currentItem();
    if (!item)
        return;
    // Only a regular file of sensible size is read: a pipe would hang the window, a header that
    // promises gigapixels would take its memory.
    const std::optional<QImage> picture = picturefile::read(mapsFolder() + u'/' + item->text());
    if (!picture)
        return; // the previous preview stays
    // Stretched to the box once, so a big map is not scaled again at every repaint.
    m_ui.preview->setPixmap(QPixmap::fromImage(
        picture->scaled(m_ui.preview->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void MapSelector::chooseByDoubleClick() { choose(); }

void MapSelector::choose()
{
    const QListWidgetItem* item = m_ui.mapList->currentItem();
    // With no file selected the path would name the Maps folder itself: OK then does nothing.
    if (!item || !item->isSelected())
        return;
    m_context.values.CurrentMap = mapsFolder() + u'/' + item->text();
    accept();
}

void MapSelector::cancel() { reject(); }

void MapSelector::downloadMaps()
{
    std::int16_t page = 2;
    openWebPage(*m_context.shell, m_context.info, page);
}
