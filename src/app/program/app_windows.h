#pragma once

#include "app/window_directory.h"

#include <QPointer>

struct AppContext;
class Form1;
class Form4;

// Creates the two main windows on demand and keeps track of the open ones.
class AppWindows : public WindowDirectory {
public:
    explicit AppWindows(AppContext& context) : m_context(context) {}

    void openFinder() override;
    LocatorMapLink* openMap() override;
    void openMapSelector(QWidget* owner, std::function<void()> closed) override;

    Form1* finder() const;
    Form4* map() const;

private:
    AppContext& m_context;
    QPointer<Form1> m_finder;
    QPointer<Form4> m_map;
};
