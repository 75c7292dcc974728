/*
 * Shows a small form filled from the settings store and the map settings file, and writes to both
 * on OK. The constructor only reads; accept() does the checking and writing. The file is saved
 * first, and the store and m_home change only after that succeeds, so a failed save leaves home()
 * as it was and the dialog open. Without a store the call sign is neither filled in nor kept.
 */
#include "common/station_dialog.h"

#include "common/map_settings_file.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "geo/locator.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The constructor reads and accept() writes under these same three names; changing one loses sight
// of call signs already stored.
constexpr auto StoreApplication = "Kestrava";
constexpr auto StoreSection = "Station";
constexpr auto StoreCall = "Call";
constexpr int CallLength = 20;
} // namespace

// The prompts and the store are not owned and must outlive the dialog.
StationDialog::StationDialog(Prompts& prompts, SettingsStore* store, QString mapSettingsPath, QString version,
                             QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_store(store), m_path(std::move(mapSettingsPath)),
      m_version(std::move(version))
{
    setObjectName(QStringLiteral("StationDialog"));
    setWindowTitle(QStringLiteral("Your station"));
    m_call = new QLineEdit(this);
    m_call->setObjectName(QStringLiteral("txtCall"));
    // The limit applies to setText() as well, so a longer stored call sign is cut to 20
    // characters.
    m_call->setMaxLength(CallLength);
    m_call->setAccessibleName(QStringLiteral("Your call sign"));
    m_locator = new QLineEdit(this);
    m_locator->setObjectName(QStringLiteral("txtLocator"));
    m_locator->setMaxLength(int(geo::LongestLocator));
    m_locator->setAccessibleName(QStringLiteral("Your home locator"));
    m_locator->setPlaceholderText(QStringLiteral("JO20AW"));
    // Created without a parent; addLayout() below hands it to the dialog's layout.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Call sign:"), m_call);
    form->addRow(QStringLiteral("Locator:"), m_locator);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &StationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StationDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // What is known already: the call sign kept, the map's default home.
    if (m_store) {
        if (const std::optional<QString> call =
                m_store->read(QLatin1String(StoreApplication), QLatin1String(StoreSection), QLatin1String(StoreCall)))
            m_call->setText(*call);
    }
    m_locator->setText(defaultHomeFrom(m_path));
}

void StationDialog::accept()
{
    // Normalised before the checks, so what is checked is what is saved: " jo20aw " becomes
    // "JO20AW".
    const QString home = m_locator->text().trimmed().toUpper();
    // As the map checks its home: four to six characters, and a locator the distance routine takes.
    if (!geo::hasLocatorShape(home, {.atMostSix = true}) || !geo::isHomeLocator(home.toStdString())) {
        m_prompts.warning(this,
                          QStringLiteral("Invallid locator! A locator must exist out of at least 4 characters and no "
                                         "more then 6 in total. Examples: JO20, JO20AW"),
                          QStringLiteral("Invalid Home Locator"));
        m_locator->setFocus();
        return;
    }
    // Loaded before saving because save() takes the whole struct, not just the home.
    MapSettings settings;
    MapSettingsFile file(m_path);
    // A damaged file is kept aside before it is replaced, as the map does.
    if (file.load(settings) == MapSettingsFile::LoadResult::Damaged && file.keepDamagedCopy().isEmpty())
        return;
    settings.defaultHome = home;
    if (!file.save(settings, MapSettingsFile::BufferSize, m_version)) {
        m_prompts.warning(this, QStringLiteral("%1 could not be written.").arg(m_path), windowTitle());
        return;
    }
    if (m_store)
        m_store->write(QLatin1String(StoreApplication), QLatin1String(StoreSection), QLatin1String(StoreCall),
                       m_call->text().trimmed().toUpper());
    // Set before QDialog::accept(), which emits accepted(), so its receivers already find the new
    // home.
    m_home = home;
    QDialog::accept();
}
