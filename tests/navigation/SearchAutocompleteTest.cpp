// Suggestions under the search field: debounce, stale answers, selection and failures.
#include "Lorvane/navigation/SearchAutocomplete.h"
#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace search_autocomplete_test {
namespace {

// Sends texts to the suggestion model and steps a manual clock through the debounce and the read
// that follows it. A request trims its text, waits 250 ms, reads and then publishes cleaned
// suggestions or an error message. A newer request replaces the older one, so tests place the
// second text at a chosen moment of the first one's run.
class SearchAutocompleteTest : public NavigationTest {
protected:
    SearchAutocompleteTest() {
        catalog.readDelay = 500ms;
        // The second entry repeats the first apart from letter case and the third is blank, so a
        // clean list holds jazz and java.
        catalog.suggestionAnswers["ja"] = {{"jazz", "jazz"}, {"Jazz", "JAZZ"}, {" ", " "}, {"java", "java"}};
        catalog.suggestionAnswers["bl"] = {{"blues", "blues"}};
    }
    // Runs the started work up to its wait, so that the next advance counts from the request.
    void request(const std::string& text) {
        autocomplete.request(text, catalog);
        executor.runUntilIdle();
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> terms;
        for (const auto& suggestion : autocomplete.suggestions()) terms.push_back(suggestion.searchTerm);
        return terms;
    }

    // Without a gateway of its own, the model reads from the catalog passed to request.
    SearchAutocomplete autocomplete{250ms, std::nullopt, executor, clock};
};

TEST_F(SearchAutocompleteTest, TextsOutsideTwoToTwoHundredCharactersReadNothing) {
    // The second text is a single character once trimmed, and 201 characters are one over the
    // upper bound.
    for (const std::string& text : std::vector<std::string>{"j", "  j \n", std::string(201, 'x'), ""}) {
        request(text);
        advance(1s);
        EXPECT_FALSE(autocomplete.isLoading());
        EXPECT_TRUE(autocomplete.suggestions().empty());
    }
    EXPECT_TRUE(catalog.suggestionReads.empty());
}

TEST_F(SearchAutocompleteTest, ReadsTheTrimmedTextAfterTheDebounceAndShowsTheCleanSuggestions) {
    request("  ja\n");
    EXPECT_TRUE(autocomplete.isLoading());
    // Stopping at 249 ms and then adding 1 ms pins the debounce to exactly 250 ms.
    advance(249ms);
    EXPECT_TRUE(catalog.suggestionReads.empty());
    advance(1ms);
    EXPECT_EQ(catalog.suggestionReads, std::vector<std::string>{"ja"});
    advance(500ms);
    EXPECT_EQ(shown(), (std::vector<std::string>{"jazz", "java"}));
    EXPECT_FALSE(autocomplete.isLoading());
}

TEST_F(SearchAutocompleteTest, ANewTextCancelsTheRunningReadAndItsAnswerNeverShows) {
    request("ja");
    // 250 ms of debounce and 50 ms of the 500 ms read have passed, so the next request meets a
    // running read.
    advance(300ms);
    const int cancels = catalog.suggestionCancels;
    request("bl");
    EXPECT_EQ(catalog.suggestionCancels, cancels + 1);
    EXPECT_TRUE(autocomplete.suggestions().empty());
    advance(2s);
    EXPECT_EQ(shown(), std::vector<std::string>{"blues"});
}

TEST_F(SearchAutocompleteTest, AStaleAnswerFromAGatewayIsDropped) {
    // A gateway that ignores cancellation still cannot overwrite the newer request.
    std::vector<std::string> asked;
    // The term is taken by value, so the coroutine owns its text for as long as it is suspended.
    SearchAutocomplete gated(250ms, SearchAutocomplete::Gateway([this, &asked](std::string term)
                                                                     -> async::Task<std::vector<CatalogSearchSuggestion>> {
        asked.push_back(term);
        // Swallowing the cancellation makes the old read still return its answer, which the model
        // then has to discard by itself.
        try {
            co_await clock.sleep(term == "old" ? 2s : 100ms);
        } catch (...) {
        }
        co_return std::vector<CatalogSearchSuggestion>{{term, term}};
    }), executor, clock);
    gated.request("old", catalog);
    advance(300ms);
    gated.request("new", catalog);
    advance(3s);
    ASSERT_EQ(gated.suggestions().size(), 1u);
    EXPECT_EQ(gated.suggestions()[0].searchTerm, "new");
}

TEST_F(SearchAutocompleteTest, AFailedReadShowsTheMessageUntilTheNextText) {
    catalog.failReads = true;
    request("ja");
    advance(1s);
    EXPECT_EQ(autocomplete.errorMessage(), "Suggestions are unavailable. You can still search.");
    EXPECT_FALSE(autocomplete.isLoading());
    // The message goes as soon as the next text is requested; no time passes before the check.
    request("bl");
    EXPECT_FALSE(autocomplete.errorMessage());
}

TEST_F(SearchAutocompleteTest, MovingTheSelectionWraps) {
    catalog.suggestionAnswers["ab"] = {{"a", "a"}, {"b", "b"}, {"c", "c"}};
    struct Case {
        std::optional<std::int64_t> from;
        std::int64_t delta;
        std::optional<std::int64_t> to;
    };
    // With three suggestions the index wraps at both ends: from 1, a move of 4 gives 5, and 5
    // modulo 3 is 2. With nothing selected, a step forward takes the first and a step back the
    // last.
    const Case cases[] = {
        {std::nullopt, 1, 0}, {std::nullopt, -1, 2}, {2, 1, 0}, {0, -1, 2}, {1, 4, 2}, {1, 0, 1},
    };
    request("ab");
    advance(1s);
    for (const Case& c : cases) {
        // A new request clears the selection, so each case starts from none and from + 1 single
        // steps reach its starting index.
        request("ab");
        advance(1s);
        if (c.from) {
            for (std::int64_t i = 0; i <= *c.from; ++i) autocomplete.moveSelection(1);
        }
        autocomplete.moveSelection(c.delta);
        EXPECT_EQ(autocomplete.selectedIndex(), c.to);
    }
    EXPECT_EQ(autocomplete.selectedSuggestion(), "b");
    autocomplete.cancel();
    // Cancelling left no suggestions to move through, so the selection stays empty.
    autocomplete.moveSelection(1);
    EXPECT_FALSE(autocomplete.selectedIndex());
    EXPECT_FALSE(autocomplete.selectedSuggestion());
}

}  // namespace
}  // namespace search_autocomplete_test
}  // namespace lorvane::testing
