/*
 * Fills the dialog from the listener's present address, and on OK turns the controls back into an
 * address and hands it to the session. showState() rebuilds the state text from m_error, the
 * listener and the senders; the session's signals run it too, so the text follows senders that
 * come and go while the dialog is open. accept() clears or sets m_error, which takes the place of
 * the listener's state until the next OK.
 */
#include "wsjtx/wsjtx_settings_dialog.h"

#include "wsjtx/wsjtx_session.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wsjtx {

WsjtxSettingsDialog::WsjtxSettingsDialog(WsjtxSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_listen(new QCheckBox(tr("&Listen to WSJT-X and JTDX"), this)),
      m_address(new QLineEdit(this)), m_port(new QSpinBox(this)), m_state(new QLabel(this))
{
    setObjectName(QStringLiteral("WsjtxSettings"));
    setWindowTitle(tr("WSJT-X/JTDX"));
    m_listen->setObjectName(QStringLiteral("WsjtxListen"));
    m_address->setObjectName(QStringLiteral("WsjtxAddress"));
    m_port->setObjectName(QStringLiteral("WsjtxPort"));
    m_state->setObjectName(QStringLiteral("WsjtxState"));
    m_address->setToolTip(tr("The UDP server address set in WSJT-X or JTDX (Settings, Reporting): 127.0.0.1, "
                             "or a multicast group such as 239.255.0.1 to share it with other programs"));
    // Set before the value: a QSpinBox starts with the range 0 to 99 and would cut a higher port
    // to 99.
    m_port->setRange(1, 65535);
    // Room for an IPv6 group address.
    m_address->setMinimumWidth(m_address->fontMetrics().horizontalAdvance(QStringLiteral("ff02::1:ffff:ffff")) * 3 / 2);
    m_state->setWordWrap(true);
    // Room for the state and the senders heard, whatever the font.
    m_state->setMinimumHeight(m_state->fontMetrics().lineSpacing() * 3);
    m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const std::optional<ListenAddress> current = m_session.listener().address();
    // toggled is not connected yet, so this does not enable or disable the fields; the
    // enableControls() call at the end does.
    m_listen->setChecked(current.has_value());
    m_address->setText(current ? current->host : QString::fromLatin1(DefaultAddress));
    m_port->setValue(current ? current->port : DefaultPort);

    auto* form = new QFormLayout;
    auto* addressLabel = new QLabel(tr("Address:"), this);
    auto* portLabel = new QLabel(tr("Port:"), this);
    addressLabel->setBuddy(m_address);
    portLabel->setBuddy(m_port);
    m_address->setAccessibleName(tr("Address"));
    m_port->setAccessibleName(tr("Port"));
    form->addRow(addressLabel, m_address);
    form->addRow(portLabel, m_port);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listen);
    layout->addLayout(form);
    layout->addWidget(m_state);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &WsjtxSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WsjtxSettingsDialog::reject);
    connect(m_listen, &QCheckBox::toggled, this, &WsjtxSettingsDialog::enableControls);
    connect(&m_session, &WsjtxSession::sendersChanged, this, &WsjtxSettingsDialog::showState);
    connect(&m_session, &WsjtxSession::listeningChanged, this, &WsjtxSettingsDialog::showState);
    enableControls();
    showState();
}

void WsjtxSettingsDialog::enableControls()
{
    m_address->setEnabled(m_listen->isChecked());
    m_port->setEnabled(m_listen->isChecked());
}

void WsjtxSettingsDialog::showState()
{
    QStringList lines;
    // An error from the last OK hides the listener's state, but not the senders below it.
    if (!m_error.isEmpty())
        lines << m_error;
    else if (const std::optional<ListenAddress> address = m_session.listener().address())
        lines << tr("Listening on %1.").arg(address->text());
    else if (!m_session.listener().errorString().isEmpty()) // the stored setting, at the start
        lines << tr("Cannot listen on %1.").arg(m_session.listener().errorString());
    else
        lines << tr("Not listening.");
    QStringList senders;
    // QHash has no fixed order, so the list is sorted afterwards to keep the names from changing
    // places. A sender without a version shows its id alone.
    for (auto it = m_session.senders().cbegin(); it != m_session.senders().cend(); ++it)
        senders << (it.value().isEmpty() ? it.key() : QStringLiteral("%1 %2").arg(it.key(), it.value()));
    senders.sort();
    if (!senders.isEmpty())
        lines << tr("Heard from: %1").arg(senders.join(QStringLiteral(", ")));
    m_state->setText(lines.join(u'\n'));
}

void WsjtxSettingsDialog::accept()
{
    m_error.clear();
    // Stays nullopt when the box is unchecked, which turns listening off; the address text is then
    // not parsed.
    std::optional<ListenAddress> address;
    if (m_listen->isChecked()) {
        const QString host = m_address->text().trimmed();
        // An IPv6 host needs brackets to keep its colons apart from the one before the port: '::1'
        // with port 5000 becomes '[::1]:5000'. A host typed with its brackets is left alone.
        const QString bracketed =
            host.contains(u':') && !host.startsWith(u'[') ? QStringLiteral("[%1]").arg(host) : host;
        address = parseListenAddress(QStringLiteral("%1:%2").arg(bracketed).arg(m_port->value()));
        if (!address) {
            m_error = tr("'%1' is not an IP address.").arg(m_address->text().trimmed());
            showState();
            m_address->setFocus();
            return;
        }
    }
    // changeSetting() emits listeningChanged and so runs showState() while m_error is still empty;
    // the reason is set afterwards and needs a second showState().
    if (!m_session.changeSetting(address)) {
        m_error = tr("Cannot listen on %1.").arg(m_session.listener().errorString());
        showState();
        return;
    }
    QDialog::accept();
}

} // namespace wsjtx
