// Remote commands: their codes and what each comes to in each state of the player.
#include <gtest/gtest.h>

#include <cmath>

#include "LorvaneCore/playback/RemoteCommandPolicy.h"
#include "LorvaneCore/playback/RemotePlayerState.h"

namespace lorvane {
namespace remote_command_policy_test {
namespace {

using Kind = RemoteAction::Kind;
using Refusal = RemoteRefusal::Case;

// Checks the two halves of remote control: the numeric codes by which commands and player states
// are known, and the decision a command leads to. That decision depends only on the command and a
// small set of facts about the player, so the table test needs no real player and can set up each
// state directly. A refused command is an action too, carrying a reason whose message and error
// number are checked last.
TEST(RemoteCommandTest, CodesReadAsTheirFourCharacters) {
    // The first character sits in the highest byte: 0x50, 0x6C, 0x50 and 0x73 are the ASCII codes
    // of P, l, P and s.
    EXPECT_EQ(RemoteCommands::eventCode(RemoteCommand::playPause), 0x506C5073u);
    EXPECT_EQ(RemoteCommands::eventCode(RemoteCommand::play), 0x506C6179u);
    EXPECT_EQ(RemoteCommands::eventCode(RemoteCommand::nextTrack), 0x4E657874u);
    EXPECT_EQ(RemoteCommands::eventCode(RemoteCommand::backTrack), 0x4261636Bu);
    // Going there and back over the whole list also catches two commands that share a code, since
    // one of them would come back as the other.
    for (RemoteCommand command : RemoteCommands::allCases) {
        EXPECT_EQ(RemoteCommands::fromEventCode(RemoteCommands::eventCode(command)), command);
    }
    // The event class is a code of its own but not a command, so it must be turned away just as 0
    // is.
    EXPECT_EQ(RemoteCommands::fromEventCode(RemoteCommands::eventClass), std::nullopt);
    EXPECT_EQ(RemoteCommands::fromEventCode(0), std::nullopt);
    EXPECT_EQ(RemotePlayerStates::code(RemotePlayerState::playing), 0x6B505350u);
    EXPECT_EQ(RemotePlayerStates::code(RemotePlayerState::paused), 0x6B505370u);
    EXPECT_EQ(RemotePlayerStates::code(RemotePlayerState::stopped), 0x6B505353u);
    // A true first argument is enough for playing; when it is false, the second decides between
    // paused and stopped.
    EXPECT_EQ(RemotePlayerStates::make(true, false), RemotePlayerState::playing);
    EXPECT_EQ(RemotePlayerStates::make(false, true), RemotePlayerState::paused);
    EXPECT_EQ(RemotePlayerStates::make(false, false), RemotePlayerState::stopped);
}

TEST(RemoteCommandPolicyTest, EachCommandInEachState) {
    struct Case {
        const char* name;
        RemoteCommand command;
        RemotePlayerFacts facts;
        RemoteAction action;
    };
    const RemotePlayerFacts playing{.isPlaying = true, .hasSomethingToPlay = true, .canPlay = true, .position = 10};
    const RemotePlayerFacts paused{.isPlaying = false, .hasSomethingToPlay = true, .canPlay = true, .position = 10};
    // Differs from playing in access alone, so the two cases that use it show where access
    // matters.
    RemotePlayerFacts playingNoAccess = playing;
    playingNoAccess.canPlay = false;
    const RemotePlayerFacts empty{.isPlaying = false, .hasSomethingToPlay = false, .canPlay = true, .position = 0};
    auto at = [&](double position) {
        RemotePlayerFacts facts = playing;
        facts.position = position;
        return facts;
    };
    // Pausing needs no access, but play is refused without it even while a song is playing, so
    // access is checked before the request to keep playing is granted. Back restarts the song only
    // past 3 seconds: 3.5 restarts, while exactly 3 goes to the previous entry. A position that is
    // not a number fails every greater-than comparison and so goes to the previous entry as well.
    // The empty player has access, so its refusal can only be for want of something to play.
    const std::vector<Case> cases{
        {"play or pause while playing pauses without access", RemoteCommand::playPause, playingNoAccess,
         RemoteAction::of(Kind::pause)},
        {"play while playing without access", RemoteCommand::play, playingNoAccess,
         RemoteAction::refuse(Refusal::noAccess)},
        {"play while playing", RemoteCommand::play, playing, RemoteAction::of(Kind::keepPlaying)},
        {"play while paused", RemoteCommand::play, paused, RemoteAction::of(Kind::resume)},
        {"play or pause while paused", RemoteCommand::playPause, paused, RemoteAction::of(Kind::resume)},
        {"next", RemoteCommand::nextTrack, paused, RemoteAction::of(Kind::next)},
        {"nothing to play", RemoteCommand::nextTrack, empty, RemoteAction::refuse(Refusal::nothingToPlay)},
        {"back at 3.5 s", RemoteCommand::backTrack, at(3.5), RemoteAction::of(Kind::restart)},
        {"back at exactly 3 s", RemoteCommand::backTrack, at(3), RemoteAction::of(Kind::previous)},
        {"back at 2 s", RemoteCommand::backTrack, at(2), RemoteAction::of(Kind::previous)},
        {"back at no number", RemoteCommand::backTrack, at(std::nan("")), RemoteAction::of(Kind::previous)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoteCommandPolicy::action(c.command, c.facts), c.action);
    }
}

TEST(RemoteCommandPolicyTest, RefusalsCarryTheirScriptMessages) {
    EXPECT_EQ(RemoteRefusal(Refusal::noAccess).message(), "Lorvane cannot play Apple Music right now.");
    EXPECT_EQ(RemoteRefusal(Refusal::nothingToPlay).message(), "Lorvane has nothing to play.");
    // The number is read from the type and not from a refusal, so both reasons share it and only
    // the message tells them apart.
    EXPECT_EQ(RemoteRefusal::scriptErrorNumber, -10000);
}

}  // namespace
}  // namespace remote_command_policy_test
}  // namespace lorvane
