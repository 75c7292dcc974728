/*
 * Shows the session's heard stations in a sortable table with a box for the minutes they are kept
 * and a line of state. On a change the session's signal leads to refresh, which copies the list
 * into the model together with the present time; a sorting proxy stands between model and table.
 * The table's row numbers are therefore the proxy's and must be mapped back before a station is
 * fetched. A timer moves only the model's time on, so the ages advance without a new list. The
 * minutes box writes straight to the session.
 */
#include "wsjtx/heard_stations_window.h"

#include "common/screen_fit.h"
#include "wsjtx/wsjtx_session.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace wsjtx {

namespace {
// The ages are whole minutes; redrawn this often.
constexpr int AgeRefreshMs = 10000;
} // namespace

HeardStationsModel::HeardStationsModel(QObject* parent) : QAbstractTableModel(parent) {}

// List and time are set within one reset, so no view sees new stations with an old time. A reset
// also drops the table's selection.
void HeardStationsModel::setStations(const QList<HeardStation>& stations, const QDateTime& now)
{
    beginResetModel();
    m_stations = stations;
    m_now = now;
    endResetModel();
}

void HeardStationsModel::setNow(const QDateTime& now)
{
    m_now = now;
    // An empty list would make the last row -1, hence the check. No roles are named in the signal,
    // so it covers both the shown text and the sort key of the age.
    if (!m_stations.isEmpty())
        emit dataChanged(index(0, Age), index(int(m_stations.size()) - 1, Age));
}

int HeardStationsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows beneath a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_stations.size());
}

int HeardStationsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant HeardStationsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Cq: return tr("CQ");
    case Call: return tr("Call");
    case Entity: return tr("Entity");
    case Grid: return tr("Grid");
    case Distance: return tr("km");
    case Heading: return tr("Beam");
    case Snr: return tr("SNR");
    case Band: return tr("Band");
    case Mode: return tr("Mode");
    case Age: return tr("Age");
    default: return {};
    }
}

QVariant HeardStationsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_stations.size())
        return {};
    const HeardStation& s = m_stations.at(index.row());
    const qint64 ageSeconds = s.lastHeard.secsTo(m_now);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Cq:
            return s.calledCq
                       ? (s.cqModifier.isEmpty() ? QStringLiteral("CQ") : QStringLiteral("CQ %1").arg(s.cqModifier))
                       : QString();
        case Call: return s.call;
        case Entity: return s.entityName;
        case Grid: return s.grid;
        case Distance: return s.kilometres ? QVariant(*s.kilometres) : QVariant();
        case Heading: return s.azimuth ? QStringLiteral("%1°").arg(*s.azimuth) : QString();
        case Snr: return s.snr;
        case Band: return s.band;
        case Mode: return s.mode;
        // Whole minutes, rounded down: 59 s shows \"now\", and both 60 s and 119 s show \"1 min\".
        case Age: return ageSeconds < 60 ? tr("now") : tr("%1 min").arg(ageSeconds / 60);
        default: return {};
        }
    }
    // Numbers are sorted as numbers: by their text, \"10 min\" would come before \"9 min\".
    if (role == Qt::UserRole) { // the sort keys
        switch (index.column()) {
        // The lower key brings CQ callers to the top in ascending order.
        case Cq: return s.calledCq ? 0 : 1;
        // An unknown distance sorts below a real one of 0 km. The key is a long long like the real
        // distances, so the proxy compares values of one type.
        case Distance: return s.kilometres ? QVariant(*s.kilometres) : QVariant(-1LL);
        case Heading: return s.azimuth ? QVariant(*s.azimuth) : QVariant(-1);
        case Snr: return s.snr;
        case Age: return ageSeconds;
        // The other columns sort by their shown text; the call goes one level deep, since the
        // display branch returns for any column.
        default: return data(index, Qt::DisplayRole);
        }
    }
    // The column is not tested, so the whole row of a CQ caller is bold.
    if (role == Qt::FontRole && s.calledCq) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::TextAlignmentRole &&
        (index.column() == Distance || index.column() == Heading || index.column() == Snr || index.column() == Age))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole)
        return s.lastText;
    return {};
}

HeardStationsWindow::HeardStationsWindow(WsjtxSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_model(new HeardStationsModel(this)),
      m_sorted(new QSortFilterProxyModel(this)), m_table(new QTableView(this)), m_minutes(new QSpinBox(this)),
      m_state(new QLabel(this)), m_ageTimer(new QTimer(this)), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    setObjectName(QStringLiteral("HeardStations"));
    setWindowTitle(tr("Heard stations"));
    m_table->setObjectName(QStringLiteral("HeardList"));
    m_minutes->setObjectName(QStringLiteral("HeardMinutes"));
    m_state->setObjectName(QStringLiteral("HeardState"));
    m_table->setAccessibleName(tr("Heard stations"));
    m_minutes->setAccessibleName(tr("Minutes"));

    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(Qt::UserRole);
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    // Ascending age puts the newest on top. The proxy sorts again by itself when the model's data
    // changes.
    m_table->sortByColumn(HeardStationsModel::Age, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The general mode goes first because it sets all the columns; the call for the entity column
    // then overrides it. That second call needs the column to exist, so the model must be set by
    // now.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(HeardStationsModel::Entity, QHeaderView::Stretch);
    m_table->setWordWrap(false);

    // The range must precede the value: a spin box stops at 99 by default, and a stored 120 would
    // be cut down to that.
    m_minutes->setRange(1, MaxHeardMinutes);
    m_minutes->setSuffix(tr(" min"));
    m_minutes->setValue(m_session.heardMinutes());
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Heard in the last"), this));
    top->addWidget(m_minutes);
    top->addStretch();
    m_state->setWordWrap(true);
    // Two lines are kept free so that the layout does not jump when the longer text wraps.
    m_state->setMinimumHeight(m_state->fontMetrics().lineSpacing() * 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table);
    layout->addWidget(m_state);
    const QFontMetrics metrics(font());
    // Room for every column at the user's font, never more than the screen has.
    resize(
        QSize(metrics.horizontalAdvance(QLatin1Char('M')) * 72, metrics.height() * 24).boundedTo(roomOnScreen(this)));

    connect(&m_session, &WsjtxSession::heardChanged, this, &HeardStationsWindow::refresh);
    connect(&m_session, &WsjtxSession::listeningChanged, this, &HeardStationsWindow::showState);
    // Connected after the first setValue, so filling the box does not write the value back to the
    // session.
    connect(m_minutes, &QSpinBox::valueChanged, &m_session, &WsjtxSession::setHeardMinutes);
    connect(m_table, &QTableView::clicked, this, &HeardStationsWindow::choose);
    connect(m_table, &QTableView::activated, this, &HeardStationsWindow::choose);
    m_ageTimer->setInterval(AgeRefreshMs);
    // Uses setNow and not refresh: no model reset takes place, and the selection survives the
    // tick.
    connect(m_ageTimer, &QTimer::timeout, this, [this] { m_model->setNow(m_clock()); });
    m_ageTimer->start();
    refresh();
}

void HeardStationsWindow::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refresh();
}

// The row must be one the table has, as nothing checks it here. The reference leads into the
// model's list and ends with the next refresh.
const HeardStation& HeardStationsWindow::stationAt(int row) const
{
    return m_model->station(m_sorted->mapToSource(m_sorted->index(row, 0)).row());
}

void HeardStationsWindow::refresh()
{
    m_model->setStations(m_session.heard().stations(), m_clock());
    showState();
}

// While the session is not listening, the hint replaces the count even if stations are still
// listed.
void HeardStationsWindow::showState()
{
    const qsizetype count = m_session.heard().stations().size();
    m_state->setText(m_session.listener().isListening() ? (count == 1 ? tr("1 station") : tr("%1 stations").arg(count))
                                                        : tr("Not listening to WSJT-X or JTDX (see WSJT-X/JTDX…)"));
}

void HeardStationsWindow::choose(const QModelIndex& index)
{
    if (index.isValid())
        emit stationChosen(m_model->station(m_sorted->mapToSource(index).row()));
}

} // namespace wsjtx
