// The settings writer's order: the newest staged document wins whatever order the writes run in,
// a refused document stays refused, the documents staged after it are held until the refusal is
// taken back, and the close writes the newest document no write has tried, once, after which no
// write touches the place; given the owner's take back, the close takes back a refusal nobody
// heard and writes the document the owner answers instead of the held ones.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lorvane/storage/SettingsWriter.h"

namespace lorvane::test {
namespace settings_writer_test {
namespace {

// One step of a case: stage a document, run the write staged n-th (from 1), refuse or allow the
// place's next writes, take a refusal back, or close the writer, with the owner's take back
// answering `document` (nothing for an empty one) when the close asks for it.
struct Step {
    enum class Kind { stage, run, refuse, allow, takeBack, close, closeTakingBack } kind;
    std::string document{};
    int write = 0;
};

Step stage(std::string document) { return {Step::Kind::stage, std::move(document)}; }
Step run(int write) { return {Step::Kind::run, {}, write}; }
Step refuse() { return {Step::Kind::refuse}; }
Step allow() { return {Step::Kind::allow}; }
Step takeBack() { return {Step::Kind::takeBack}; }
Step close() { return {Step::Kind::close}; }
Step closeTakingBack(std::string document) { return {Step::Kind::closeTakingBack, std::move(document)}; }

TEST(SettingsWriterTest, TheNewestDocumentWinsAndTheCloseWritesWhatNoWriteTried) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // What the place was handed, in order.
        std::vector<std::string> put;
        // How each run ended: "kept", "refused" or "held"; each take back, the refused document's
        // number; and each take back the close asked of the owner, "close took back" and that number.
        std::vector<std::string> outcomes;
    };
    const Case cases[] = {
        {"one write", {stage("a"), run(1), close()}, {"a"}, {"kept"}},
        {"writes in order put down the newest once", {stage("a"), stage("b"), run(1), run(2)}, {"b"}, {"kept", "kept"}},
        {"writes out of order never put an older one last",
         {stage("a"), stage("b"), run(2), run(1)}, {"b"}, {"kept", "kept"}},
        {"a write staged after one ran is written again", {stage("a"), run(1), stage("b"), run(2)}, {"a", "b"},
         {"kept", "kept"}},
        {"the close writes the waiting newest once, and the waiting writes find it",
         {stage("a"), stage("b"), close(), run(1), run(2)}, {"b"}, {"kept", "kept"}},
        {"the close after every write ran writes nothing", {stage("a"), run(1), close()}, {"a"}, {"kept"}},
        {"a refused document stays refused, at the close too",
         {refuse(), stage("a"), run(1), allow(), close(), run(1)}, {}, {"refused", "refused"}},
        {"an older write refused with the newest answers for both",
         {refuse(), stage("a"), stage("b"), run(1), allow(), run(2)}, {}, {"refused", "refused"}},
        {"a newer document after a refused one taken back is written",
         {refuse(), stage("a"), run(1), allow(), takeBack(), stage("b"), run(2)}, {"b"}, {"refused", "1", "kept"}},
        // It was made while the refused change was shown.
        {"a document staged before the refusal is taken back is held",
         {refuse(), stage("a"), run(1), allow(), stage("b"), run(2), takeBack(), run(2)}, {},
         {"refused", "held", "1", "held"}},
        {"a held write puts down the document staged after the take back",
         {refuse(), stage("a"), run(1), allow(), stage("b"), takeBack(), stage("c"), run(2), run(3)}, {"c"},
         {"refused", "1", "kept", "kept"}},
        {"the close leaves a held document", {refuse(), stage("a"), run(1), allow(), stage("b"), close(), run(2)}, {},
         {"refused", "held"}},
        {"the close leaves a held document after the take back",
         {refuse(), stage("a"), run(1), allow(), stage("b"), takeBack(), close()}, {}, {"refused", "1"}},
        {"nothing to take back without a refusal", {stage("a"), run(1), takeBack()}, {"a"}, {"kept", "none"}},
        {"a refused close answers the writes that come later", {stage("a"), refuse(), close(), run(1)}, {},
         {"refused"}},
        {"a close without documents writes nothing", {close()}, {}, {}},
        // No main loop is left to hear the refusal: the close takes it back itself.
        {"the close takes back a refusal nobody heard and writes what the owner answers",
         {refuse(), stage("a"), run(1), allow(), stage("ab"), closeTakingBack("b"), run(2)}, {"b"},
         {"refused", "close took back 1", "kept"}},
        {"the close takes back a refusal whose held write ran",
         {refuse(), stage("a"), run(1), allow(), stage("ab"), run(2), closeTakingBack("b"), run(2)}, {"b"},
         {"refused", "held", "close took back 1", "kept"}},
        {"the close leaves a held document the owner answers nothing for",
         {refuse(), stage("a"), run(1), allow(), stage("ab"), closeTakingBack(""), run(2)}, {},
         {"refused", "close took back 1", "held"}},
        {"the close asks nothing when no document follows the refused one",
         {refuse(), stage("a"), run(1), allow(), closeTakingBack("x"), run(1)}, {}, {"refused", "refused"}},
        {"the close does not take back a refusal taken back already",
         {refuse(), stage("a"), run(1), allow(), stage("ab"), takeBack(), stage("b"), closeTakingBack("x")}, {"b"},
         {"refused", "1"}},
        {"the close without a refusal writes the newest and asks nothing",
         {stage("a"), stage("b"), closeTakingBack("x")}, {"b"}, {}},
        {"the close's own write refused asks nothing",
         {stage("a"), refuse(), closeTakingBack("x"), run(1)}, {}, {"refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> put;
        bool refusing = false;
        std::optional<SettingsWriter> writer;
        writer.emplace([&](const std::string& bytes) {
            if (refusing) throw std::runtime_error("refused");
            put.push_back(bytes);
        });
        std::vector<std::function<void()>> writes;
        std::vector<std::string> outcomes;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Kind::stage: writes.push_back(writer->stage(step.document).write); break;
            case Step::Kind::refuse: refusing = true; break;
            case Step::Kind::allow: refusing = false; break;
            case Step::Kind::close: writer->close(); break;
            case Step::Kind::closeTakingBack:
                writer->close([&](const SettingsWriter::Refusal& refusal) -> std::optional<std::string> {
                    outcomes.push_back("close took back " + std::to_string(refusal.sequence));
                    if (step.document.empty()) return std::nullopt;
                    return step.document;
                });
                break;
            case Step::Kind::takeBack: {
                const std::optional<SettingsWriter::Refusal> refused = writer->takeBack();
                outcomes.push_back(refused ? std::to_string(refused->sequence) : "none");
                break;
            }
            case Step::Kind::run:
                try {
                    writes.at(step.write - 1)();
                    outcomes.push_back("kept");
                } catch (const std::runtime_error&) {
                    outcomes.push_back("refused");
                } catch (const SettingsWriter::Held&) {
                    outcomes.push_back("held");
                }
                break;
            }
        }
        // The writer's end closes once more: it writes nothing again.
        writer.reset();
        EXPECT_EQ(put, c.put);
        EXPECT_EQ(outcomes, c.outcomes);
    }
}

// The writer goes while its writes wait, as at a quit: its end writes the newest, and the writes
// that run after it never reach the place, which may be gone by then.
TEST(SettingsWriterTest, TheWritersEndWritesTheNewestAndLaterWritesTouchNothing) {
    std::vector<std::string> put;
    bool placeGone = false;
    std::vector<std::function<void()>> writes;
    {
        SettingsWriter writer([&](const std::string& bytes) {
            EXPECT_FALSE(placeGone);
            put.push_back(bytes);
        });
        writes.push_back(writer.stage("a").write);
        writes.push_back(writer.stage("b").write);
    }
    placeGone = true;
    for (const auto& write : writes) EXPECT_NO_THROW(write());
    EXPECT_EQ(put, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace settings_writer_test
}  // namespace lorvane::test
