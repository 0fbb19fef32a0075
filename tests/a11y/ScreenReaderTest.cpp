// The console as a screen reader finds it: the program itself on a private X server, a private
// session bus with the accessibility bus on which a screen reader has asked for accessibility,
// and a real AT-SPI client that reads the accessible tree, listens to its events and presses its
// buttons, while a pseudo-terminal plays the acceptor.
#include "AccessibilityBus.h"
#include "AtspiClient.h"
#include "RunningConsole.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto HeardBound = 60s;

// Every object of the tree, parents before their children.
std::vector<QJsonObject> Objects(const QJsonObject& Tree) {
    std::vector<QJsonObject> all = {Tree};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const QJsonValue child : all[i]["children"].toArray())
            all.push_back(child.toObject());
    return all;
}

// The first object of the tree with Role and Name.
std::optional<QJsonObject> Find(const QJsonObject& Tree, const std::string& Role,
                                const std::string& Name) {
    for (const QJsonObject& object : Objects(Tree))
        if (object["role"].toString().toStdString() == Role &&
            object["name"].toString().toStdString() == Name)
            return object;
    return std::nullopt;
}

// The one object of the tree that offers text: the log.
QJsonObject LogText(const QJsonObject& Tree) {
    for (const QJsonObject& object : Objects(Tree))
        if (object["text"].isObject())
            return object;
    return {};
}

class ScreenReaderTest : public testing::Test {
protected:
    QJsonObject Tree() { return AtspiClient::Tree(Console.Pid()); }

    PrivateDisplay Display;
    AccessibilityBus Bus;
    // Listening before the console starts, so that the console knows of it from its start.
    AtspiWatch Watch;
    RunningConsole Console{Display};
};

// What the screen reader finds: an object of Role named Name, with Value when given.
struct Found {
    const char* Role;
    const char* Name;
    std::optional<double> Value = std::nullopt;
};

void ExpectFound(const QJsonObject& Tree, const Found& Row) {
    SCOPED_TRACE(std::string(Row.Role) + " " + Row.Name);
    const std::optional<QJsonObject> object = Find(Tree, Row.Role, Row.Name);
    ASSERT_TRUE(object) << "not in the tree";
    if (Row.Value) {
        EXPECT_EQ((*object)["value"].toDouble(-1), *Row.Value);
    }
}

TEST_F(ScreenReaderTest, NamesTheApplicationTheDisplaysWithTheirNumbersAndEveryControl) {
    const QJsonObject tree = Tree();
    // The program keeps its window's title; the application has the program's name.
    const Found rows[] = {
        {"application", "ba-console"}, {"frame", "Vadrel Protocol"}, {"label", "Count", 0},
        {"label", "Escrow", 0},        {"label", "Credit total", 0}, {"label", "No Link"},
        {"panel", "Enable Select"},    {"check box", "1"},           {"check box", "99999"},
        {"panel", "Escrow Setting"},   {"radio button", "Escrow"},   {"radio button", "No Escrow"},
        {"push button", "Accept"},     {"push button", "RESET"},     {"text", "Log"},
    };
    for (const Found& row : rows)
        ExpectFound(tree, row);
    for (const QJsonObject& object : Objects(tree)) {
        const QString role = object["role"].toString();
        if (role == "push button" || role == "check box" || role == "radio button" ||
            role == "panel" || role == "label") {
            EXPECT_FALSE(object["name"].toString().isEmpty())
                << "a " << role.toStdString() << " without a name";
        }
    }
    const QJsonObject log = LogText(tree);
    EXPECT_EQ(log["role"].toString(), "text");
    EXPECT_TRUE(log["read_only"].toBool());
    EXPECT_EQ(log["text"]["count"].toInt(-1), 0);
}

// One turn of the conversation: the acceptor sends bytes, or the screen reader's user presses a
// button; the console's answer on the wire; what the screen reader hears then.
struct Turn {
    Bytes FromDevice = {};
    const char* Press = nullptr;
    Bytes Answer = {};
    std::vector<std::string> Heard = {};
};

// Bill type 1 (worth 1 in RunningConsole's BILLVALUE.TXT) is enabled and held in escrow.
const Turn Credit[] = {
    {.FromDevice = {0x81, 0x40}, .Heard = {"value Escrow 1.0", "Receive [0x81][0x00]"}},
    {.Press = "Accept", .Answer = {0x02}, .Heard = {"Send      [0x02]"}},
    {.FromDevice = {0x10},
     .Heard = {"value Count 1.0", "value Escrow 0.0", "value Credit total 1.0", "Receive [0x10]"}},
};

TEST_F(ScreenReaderTest, HearsTheDisplaysChangeAndTheLogGrowAsABillIsCredited) {
    for (const Turn& turn : Credit) {
        if (turn.Press)
            AtspiClient::Press(Console.Pid(), turn.Press);
        else
            Console.Device().Write(turn.FromDevice);
        EXPECT_EQ(Console.Device().ReadExactly(turn.Answer.size(), HeardBound), turn.Answer);
        for (const std::string& heard : turn.Heard)
            EXPECT_TRUE(Watch.WaitFor(heard, HeardBound)) << heard << " unheard in\n"
                                                          << Watch.Heard();
    }
    const QJsonObject tree = Tree();
    for (const Found& row : {Found{"label", "Count", 1}, Found{"label", "Escrow", 0},
                             Found{"label", "Credit total", 1}})
        ExpectFound(tree, row);
    const QJsonObject text = LogText(tree)["text"].toObject();
    const QStringList lines = {"Receive [0x81][0x00]\n", "Send      [0x02]\n", "Receive [0x10]"};
    EXPECT_EQ(text["lines"].toVariant().toStringList(), lines);
    EXPECT_EQ(text["whole"].toString(), lines.join(QString()));
    EXPECT_EQ(text["count"].toInt(), lines.join(QString()).size());
}

} // namespace
