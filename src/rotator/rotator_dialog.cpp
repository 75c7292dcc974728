/*
 * Fills a dialog from the stored rotator settings, lets the user try them, and hands them on when
 * OK is pressed. The constructor builds the controls, loads the settings and shows them; from then
 * on the controls hold the current state, and chosenSettings() turns them back into a
 * RotatorSettings for both test() and accept(). Test runs on a connection owned by the dialog, so
 * trying an address leaves the program's own connection as it was. Accepting saves first and
 * passes the settings to that connection after the save has succeeded.
 */
#include "rotator/rotator_dialog.h"

#include "common/settings_store.h"
#include "rotator/rotator_connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int NoParkBearing = -1; // the park box's lowest value: the rotator's own park position
}

RotatorDialog::RotatorDialog(SettingsStore* store, RotatorConnection* connection, QWidget* parent)
    : QDialog(parent), m_store(store), m_connection(connection), m_tester(new RotatorConnection(this))
{
    setObjectName(QStringLiteral("frmRotator"));
    setWindowTitle(QStringLiteral("Rotator"));
    // The controls must exist before showSettings() fills them. A null store gives the default
    // settings, which have no host and so show the rotator as switched off.
    buildControls();
    m_loaded = m_store ? RotatorSettings::load(*m_store) : RotatorSettings();
    showSettings(m_loaded);

    // One press of Test asks for one reading: the first position is shown, with the range if the
    // tester knows it by then, and reading is stopped again.
    connect(m_tester, &RotatorConnection::positionRead, this, [this](double position) {
        const auto range = m_tester->range();
        m_ui.testResult->setText(QStringLiteral("Antenna at %1 (rotator position %2, range %3)")
                                     .arg(azimuth::degreesText(position), QString::number(position, 'f', 1),
                                          range ? range->text() : QStringLiteral("not reported")));
        m_tester->stopReading();
    });
    connect(m_tester, &RotatorConnection::failed, this,
            [this](const QString& message) { m_ui.testResult->setText(message); });
}

void RotatorDialog::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_ui.useRotator = new QCheckBox(QStringLiteral("Turn an antenna rotator through rotctld"), this);
    m_ui.useRotator->setObjectName(QStringLiteral("chkUseRotator"));
    layout->addWidget(m_ui.useRotator);

    auto* form = new QFormLayout;
    m_ui.host = new QLineEdit(this);
    m_ui.host->setObjectName(QStringLiteral("txtRotatorHost"));
    m_ui.host->setAccessibleName(QStringLiteral("Host"));
    form->addRow(QStringLiteral("&Host:"), m_ui.host);
    m_ui.port = new QSpinBox(this);
    m_ui.port->setObjectName(QStringLiteral("txtRotatorPort"));
    m_ui.port->setAccessibleName(QStringLiteral("Port"));
    m_ui.port->setRange(1, 65535);
    form->addRow(QStringLiteral("&Port:"), m_ui.port);
    m_ui.range = new QComboBox(this);
    m_ui.range->setObjectName(QStringLiteral("cboRotatorRange"));
    m_ui.range->setAccessibleName(QStringLiteral("Range"));
    // Each item carries its enum value as data, so showSettings() and chosenSettings() find the
    // range by value and the order of the items can change freely. A range left out here could not
    // be selected when it is loaded.
    for (const auto range : {RotatorSettings::Range::FromRotator, RotatorSettings::Range::From0To360,
                             RotatorSettings::Range::FromMinus180To180, RotatorSettings::Range::From0To450})
        m_ui.range->addItem(rotatorsettings::rangeCaption(range), static_cast<int>(range));
    form->addRow(QStringLiteral("&Range:"), m_ui.range);
    m_ui.beamWidth = new QSpinBox(this);
    m_ui.beamWidth->setObjectName(QStringLiteral("txtBeamWidth"));
    m_ui.beamWidth->setAccessibleName(QStringLiteral("Beam width"));
    m_ui.beamWidth->setRange(1, 180);
    m_ui.beamWidth->setSuffix(QStringLiteral("\u00B0"));
    form->addRow(QStringLiteral("&Beam width:"), m_ui.beamWidth);
    m_ui.park = new QSpinBox(this);
    m_ui.park->setObjectName(QStringLiteral("txtParkAzimuth"));
    m_ui.park->setAccessibleName(QStringLiteral("Park azimuth"));
    // QSpinBox shows the special text in place of the number when the value equals the minimum, so
    // NoParkBearing has to stay the lower end of this range.
    m_ui.park->setRange(NoParkBearing, 359);
    m_ui.park->setSuffix(QStringLiteral("\u00B0"));
    m_ui.park->setSpecialValueText(QStringLiteral("The rotator's own"));
    form->addRow(QStringLiteral("P&ark at:"), m_ui.park);
    layout->addLayout(form);

    auto* testRow = new QHBoxLayout;
    m_ui.testButton = new QPushButton(QStringLiteral("&Test"), this);
    m_ui.testButton->setObjectName(QStringLiteral("cmdTestRotator"));
    m_ui.testResult = new QLabel(this);
    m_ui.testResult->setObjectName(QStringLiteral("lblTestResult"));
    m_ui.testResult->setAccessibleDescription(QStringLiteral("What Test read from the rotator"));
    m_ui.testResult->setWordWrap(true);
    // Room for about 48 average characters keeps the wrapped result from being squeezed into a
    // narrow column.
    m_ui.testResult->setMinimumWidth(m_ui.testResult->fontMetrics().averageCharWidth() * 48);
    testRow->addWidget(m_ui.testButton);
    testRow->addWidget(m_ui.testResult, 1);
    layout->addLayout(testRow);

    auto* hint = new QLabel(QStringLiteral("Start Hamlib's rotator daemon for your rotator first, for example\n"
                                           "rotctld -m MODEL -r DEVICE (rotctld -l lists the models)."),
                            this);
    hint->setObjectName(QStringLiteral("lblRotatorHint"));
    layout->addWidget(hint);

    m_ui.buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_ui.buttons);

    connect(m_ui.buttons, &QDialogButtonBox::accepted, this, &RotatorDialog::accept);
    connect(m_ui.buttons, &QDialogButtonBox::rejected, this, &RotatorDialog::reject);
    connect(m_ui.testButton, &QPushButton::clicked, this, &RotatorDialog::test);
    connect(m_ui.useRotator, &QCheckBox::toggled, this, &RotatorDialog::updateEnabled);
}

// Puts the settings into the controls. Without a set-up rotator the host box still offers the
// default host, so ticking the check box is enough for a daemon on the same machine.
void RotatorDialog::showSettings(const RotatorSettings& settings)
{
    m_ui.useRotator->setChecked(settings.isSetUp());
    m_ui.host->setText(settings.isSetUp() ? settings.host : QString::fromLatin1(RotatorSettings::DefaultHost));
    m_ui.port->setValue(settings.port);
    m_ui.range->setCurrentIndex(m_ui.range->findData(static_cast<int>(settings.range)));
    m_ui.beamWidth->setValue(settings.beamWidth);
    // The box takes whole degrees from 0 to 359, so a stored bearing is rounded and wrapped: 123.4
    // shows as 123, and 359.6 rounds to 360 and becomes 0. Without the remainder the box would
    // clamp 360 to 359.
    m_ui.park->setValue(settings.park ? static_cast<int>(std::lround(*settings.park)) % 360 : NoParkBearing);
    // Called directly because toggled() is not emitted when the check box already has the wanted
    // state; a dialog opened with the rotator off would otherwise start with its fields enabled.
    updateEnabled();
}

void RotatorDialog::updateEnabled()
{
    const bool on = m_ui.useRotator->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_ui.host, m_ui.port, m_ui.range, m_ui.beamWidth, m_ui.park, m_ui.testButton})
        control->setEnabled(on);
}

// Starts from the loaded settings so that a value without a control here, the tolerance, survives
// a save. A cleared check box gives an empty host, which is how "no rotator" is expressed. A host
// typed as "[::1]" is kept as "::1", since RotatorSettings::address() adds the brackets itself.
RotatorSettings RotatorDialog::chosenSettings() const
{
    RotatorSettings settings = m_loaded;
    settings.host = m_ui.useRotator->isChecked() ? m_ui.host->text().trimmed() : QString();
    // Brackets around an IPv6 address are the address text's, not the host's.
    if (settings.host.startsWith(u'[') && settings.host.endsWith(u']'))
        settings.host = settings.host.mid(1, settings.host.size() - 2);
    settings.port = static_cast<quint16>(m_ui.port->value());
    settings.range = static_cast<RotatorSettings::Range>(m_ui.range->currentData().toInt());
    settings.beamWidth = m_ui.beamWidth->value();
    if (m_ui.park->value() == NoParkBearing)
        settings.park.reset();
    else
        settings.park = m_ui.park->value();
    return settings;
}

// Works on the controls as they stand and saves nothing, so a tested address is dropped if the
// dialog is then cancelled.
void RotatorDialog::test()
{
    const RotatorSettings settings = chosenSettings();
    if (!settings.isSetUp()) {
        m_ui.testResult->setText(QStringLiteral("Give the host where rotctld runs."));
        return;
    }
    // Shown before the reading starts, so that the answer or the failure replaces this text and
    // not the other way round.
    m_ui.testResult->setText(QStringLiteral("Reading the position from %1\u2026").arg(settings.address()));
    // A fresh connection each time: Test checks the address as it is now, not an earlier connection.
    m_tester->configure(RotatorSettings());
    m_tester->configure(settings);
    m_tester->readPosition();
}

// Saves, then applies, then closes. If the save fails the dialog stays open with its message in
// the test label, and the program's connection keeps its earlier settings. Without a store the
// settings are still applied, for this run.
void RotatorDialog::accept()
{
    const RotatorSettings settings = chosenSettings();
    if (m_store && !settings.save(*m_store)) {
        m_ui.testResult->setText(QStringLiteral("The settings could not be written."));
        return;
    }
    // Settings without a host take the tester off the daemon before the program's connection is
    // given the new address.
    m_tester->configure(RotatorSettings());
    if (m_connection)
        m_connection->configure(settings);
    QDialog::accept();
}
