#pragma once
// The values a progress bar shows while long work runs beside the window: read every 50 ms
// on the window thread, as the user sees them, and every value the bar is given. The bar is
// looked up at each reading (a dialog's bar exists only while the dialog is open).

#include <gtest/gtest.h>

#include <QList>
#include <QProgressBar>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

namespace zv::test {

class BarWatch
{
public:
    explicit BarWatch(std::function<QProgressBar*()> find)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this, find = std::move(find)] {
            QProgressBar* bar = find();
            if (!bar)
                return;
            if (bar != m_bar) {
                m_bar = bar;
                QObject::connect(bar, &QProgressBar::valueChanged, &m_context, [this](int v) { given << v; });
                maximum = bar->maximum();
            }
            if (!bar->isHidden())
                sampled << bar->value();
        });
        m_timer.start();
    }
    // Several rising values were seen while the save ran, and the bar was last set to its end.
    void expectMovedToTheEnd() const
    {
        EXPECT_TRUE(std::is_sorted(sampled.begin(), sampled.end())) << text(sampled);
        const QSet<int> distinct(sampled.begin(), sampled.end());
        EXPECT_GE(distinct.size(), 4) << "the bar stood still through the save: " << text(sampled);
        ASSERT_FALSE(given.isEmpty());
        EXPECT_EQ(given.last(), maximum) << text(given);
    }

    QList<int> sampled;
    QList<int> given;
    int maximum = -1;

private:
    static std::string text(const QList<int>& values)
    {
        QStringList list;
        for (int v : values)
            list << QString::number(v);
        return list.join(QLatin1Char(' ')).toStdString();
    }
    QTimer m_timer;
    QObject m_context;
    QProgressBar* m_bar = nullptr;
};

} // namespace zv::test
