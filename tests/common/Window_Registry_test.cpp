/*
 * Tests Window_Registry, which keeps a maker per window type and name, makes each window only on
 * its first request, and sends Set_Lang to the made windows in the order of their Window_Id, not
 * the order they were made in. Noting_Window logs each making and each Set_Lang call, so the log
 * shows both orders. The fixture owns every made window through Keep.
 */
#include "common/Window_Registry.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A window that notes when it is made and when its texts are set.
class Noting_Window : public QObject, public Language_Window
{
public:
    Noting_Window(const QString &name, QStringList &log) : name_(name), log_(log)
    {
        setObjectName(name);
        log_.append("made " + name_);
    }
    void Set_Lang() override { log_.append("lang " + name_); }

private:
    QString name_;
    // A reference into the fixture's log, which outlives every window.
    QStringList &log_;
};

class First : public Noting_Window
{
public:
    using Noting_Window::Noting_Window;
};
class Second : public Noting_Window
{
public:
    using Noting_Window::Noting_Window;
};
class Third : public Noting_Window
{
public:
    using Noting_Window::Noting_Window;
};
// A window outside the language order.
class Plain : public QObject
{};

class Window_Registry_Test : public ::testing::Test
{
protected:
    Window_Registry_Test()
    {
        // Third is offered first and First last, so the offering order differs from the language
        // order.
        registry.Offer<Third>("FThird", Window_Id::Data_Array_Map,
                              [this] { return Keep(new Third("FThird", log)); });
        // Second opens First, as an editor opens its dialog.
        registry.Offer<Second>("FSecond", Window_Id::ParGen, [this] {
            // Second's maker requests First, so making Second makes First first, and the log shows
            // First before Second.
            registry.Get<First>();
            return Keep(new Second("FSecond", log));
        });
        registry.Offer<First>("FFirst", Window_Id::New_Project,
                              [this] { return Keep(new First("FFirst", log)); });
        // Plain is offered without a Window_Id; it is no Language_Window, so it never receives
        // texts.
        registry.Offer<Plain>("FPlain", [this] { return Keep(new Plain); });
    }
    template <typename T> T *Keep(T *window)
    {
        owned.emplace_back(window);
        return window;
    }

    QStringList log;
    // owned is declared before registry, so the windows are destroyed after the registry, and log
    // after both.
    std::vector<std::unique_ptr<QObject>> owned;
    Window_Registry registry;
};

TEST_F(Window_Registry_Test, MakesAWindowOnItsFirstRequestOnly)
{
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(registry.Existing<Third>(), nullptr);
    // Names lists every offered name sorted, not in offering order, before any window is made.
    EXPECT_EQ(registry.Names(), (QStringList{"FFirst", "FPlain", "FSecond", "FThird"}));

    Third &third = registry.Get<Third>();
    EXPECT_EQ(&registry.Get<Third>(), &third);
    EXPECT_EQ(registry.Get("FThird"), &third);
    EXPECT_EQ(registry.Existing<Third>(), &third);
    EXPECT_EQ(log, QStringList{"made FThird"});

    EXPECT_EQ(registry.Get("FNone"), nullptr);
    EXPECT_EQ(registry.Get(""), nullptr);
    EXPECT_NE(registry.Get("FPlain"), nullptr);
    // Only Third and Plain were made, each once, so two windows are owned.
    EXPECT_EQ(owned.size(), 2u);
}

TEST_F(Window_Registry_Test, LanguageReachesTheMadeWindowsInTheFixedOrder)
{
    registry.Set_Lang_All();
    // No window has been made yet, so Set_Lang_All reaches nothing.
    EXPECT_TRUE(log.isEmpty());

    // Made in another order than the fixed one, and one of them by another's maker.
    registry.Get<Third>();
    registry.Get("FPlain");
    registry.Get<Second>();
    EXPECT_EQ(log, (QStringList{"made FThird", "made FFirst", "made FSecond"}));

    log.clear();
    registry.Set_Lang_All();
    EXPECT_EQ(log, (QStringList{"lang FFirst", "lang FSecond", "lang FThird"}));
}

TEST_F(Window_Registry_Test, AJoinedWindowTakesItsPlaceInTheOrder)
{
    Noting_Window main("main", log);
    // Join adds a window made elsewhere under the given id. By the fixed order, it receives texts
    // before First.
    registry.Join(Window_Id::VelmoraFirmWare, &main);
    registry.Get<First>();
    log.clear();
    registry.Set_Lang_All();
    EXPECT_EQ(log, (QStringList{"lang main", "lang FFirst"}));
}

} // namespace
