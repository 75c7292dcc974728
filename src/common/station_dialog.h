#pragma once

#include <QDialog>

class Prompts;
class QLineEdit;
class SettingsStore;

// "Your station": the operator's call sign and home locator, asked for where a home is needed and
// none is set (a fresh install). The locator is checked as the locator map checks a home; once
// accepted it is the map's default home in Varnhold.ini (the "def" button's value), the one home of
// both windows, and the call sign is kept in the settings store.
class StationDialog : public QDialog {
    Q_OBJECT
public:
    // `mapSettingsPath`: the map settings file; `version`: the program version its comment line names.
    StationDialog(Prompts& prompts, SettingsStore* store, QString mapSettingsPath, QString version,
                  QWidget* parent = nullptr);

    QLineEdit* callBox() const { return m_call; }
    QLineEdit* locatorBox() const { return m_locator; }
    // The home locator accepted, upper case (empty before).
    const QString& home() const { return m_home; }

    void accept() override;

private:
    Prompts& m_prompts;
    SettingsStore* m_store;
    QString m_path;
    QString m_version;
    QLineEdit* m_call = nullptr;
    QLineEdit* m_locator = nullptr;
    QString m_home;
};
