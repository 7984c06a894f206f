// SPDX-License-Identifier: MIT
// The change notifier: what its listeners hear, in which order, and against which results.
#include "calc/CalcRation.h"
#include "tests/WorkedExample.h"
#include "tests/support/GuiTest.h"
#include "ui/toolkit/StateNotifier.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using namespace zkt;
using namespace zkt::test;

namespace {

// Each signal heard, with the DM supply the results held when it came.
struct Heard {
    std::string signal;
    double dmSupply;
    bool operator==(const Heard&) const = default;
};

class NotifierTest : public ::testing::Test {
protected:
    void Listen(QObject* context) {
        QObject::connect(&notifier, &StateNotifier::CowChanged, context, [this] { Note("cow"); });
        QObject::connect(&notifier, &StateNotifier::FeedsChanged, context, [this] { Note("feeds"); });
        QObject::connect(&notifier, &StateNotifier::RationChanged, context, [this] { Note("ration"); });
        QObject::connect(&notifier, &StateNotifier::SettingsChanged, context, [this] { Note("settings"); });
    }
    void Note(const char* signal) { heard.push_back({signal, state.ResultTable[DM][2]}); }

    AppState state = WorkedExample();
    StateNotifier notifier{state};
    std::vector<Heard> heard;
};

TEST_F(NotifierTest, WhatChangedIsHeardBeforeTheCalculationAndTheResultsAfterIt) {
    QObject listener;
    Listen(&listener);
    const struct {
        const char* name;
        StateChanges changes;
        std::vector<std::string> said; // the signals, in order
    } cases[] = {
        {"results only", {}, {"ration"}},
        {"feeds", {.feeds = true}, {"feeds", "ration"}},
        {"cow", {.cow = true}, {"cow", "ration"}},
        {"cow and feeds", {.cow = true, .feeds = true}, {"cow", "feeds", "ration"}},
    };
    AppState calculated = WorkedExample();
    CalcRation(calculated);
    const double supply = calculated.ResultTable[DM][2];
    ASSERT_GT(supply, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.ResultTable = {};
        heard.clear();
        notifier.Recalculate(c.changes);
        ASSERT_EQ(heard.size(), c.said.size());
        for (std::size_t i = 0; i + 1 < heard.size(); ++i) EXPECT_EQ(heard[i], (Heard{c.said[i], 0}));
        EXPECT_EQ(heard.back(), (Heard{"ration", supply})) << "calculated before the results are told";

        // Told without a calculation: the results stay as they were set.
        state.ResultTable = {};
        heard.clear();
        notifier.Refresh(c.changes);
        ASSERT_EQ(heard.size(), c.said.size());
        EXPECT_EQ(heard.back(), (Heard{"ration", 0}));
    }
    heard.clear();
    notifier.SettingsStored();
    EXPECT_EQ(heard, (std::vector<Heard>{{"settings", 0}}));
}

// A window that listens with itself as context is not reached once it is gone.
TEST_F(NotifierTest, AClosedWindowDropsItsConnections) {
    auto window = std::make_unique<QWidget>();
    Listen(window.get());
    notifier.Recalculate({.cow = true, .feeds = true});
    EXPECT_EQ(heard.size(), 3u);
    window.reset();
    heard.clear();
    notifier.Recalculate({.cow = true, .feeds = true});
    notifier.SettingsStored();
    EXPECT_TRUE(heard.empty());
}

} // namespace
