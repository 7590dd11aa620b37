#pragma once
// The values a progress bar shows while long work runs beside the window: read every 50 ms
// on the window thread, as the user sees them, and every value the bar is given. The bar is
// looked up at each reading (a dialog's bar exists only while the dialog is open).

#include <gtest/gtest.h>

#include <QList>
#include <QProgressBar>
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
    // The window showed the bar part of the way while the save ran, the values rising, and the
    // bar was last set to its end. How many steps a reading catches is the machine's load (a
    // busy one reads 0 55 78 where a quiet one reads ten values): one step between the start
    // and the end is what tells a bar that moves through the save from one that only jumps.
    void expectMovedToTheEnd() const
    {
        EXPECT_TRUE(std::is_sorted(sampled.begin(), sampled.end())) << text(sampled);
        ASSERT_FALSE(sampled.isEmpty()) << "the bar was never shown";
        const bool partWay =
            std::any_of(sampled.begin(), sampled.end(), [this](int v) { return v > 0 && v < maximum; });
        EXPECT_TRUE(partWay) << "the bar stood still through the save: " << text(sampled);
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
