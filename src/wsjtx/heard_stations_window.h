#pragma once

#include "wsjtx/heard_stations.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class QTimer;

namespace wsjtx {

class WsjtxSession;

// The heard stations as a table: one row a station, its sort keys under Qt::UserRole.
class HeardStationsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Cq, Call, Entity, Grid, Distance, Heading, Snr, Band, Mode, Age, ColumnCount };

    explicit HeardStationsModel(QObject* parent = nullptr);
    void setStations(const QList<HeardStation>& stations, const QDateTime& now);
    void setNow(const QDateTime& now);
    const HeardStation& station(int row) const { return m_stations.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<HeardStation> m_stations;
    QDateTime m_now;
};

// The stations WSJT-X and JTDX decoded in the last minutes, newest first (sortable by every column;
// CQ callers marked). Choosing one (a click or Enter) hands it on, to set the map's target and the
// finder's entity line.
class HeardStationsWindow : public QWidget {
    Q_OBJECT
public:
    HeardStationsWindow(WsjtxSession& session, QWidget* parent = nullptr);

    QTableView* table() const { return m_table; }
    QSpinBox* minutesBox() const { return m_minutes; }
    QLabel* stateLine() const { return m_state; }
    // The station shown in a row of the table as it is sorted now.
    const HeardStation& stationAt(int row) const;
    // The clock of the ages (UTC now); tests set another.
    void setClock(std::function<QDateTime()> clock);

signals:
    void stationChosen(const wsjtx::HeardStation& station);

private:
    void refresh();
    void showState();
    void choose(const QModelIndex& index);

    WsjtxSession& m_session;
    HeardStationsModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_table;
    QSpinBox* m_minutes;
    QLabel* m_state;
    QTimer* m_ageTimer;
    std::function<QDateTime()> m_clock;
};

} // namespace wsjtx
