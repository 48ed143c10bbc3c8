// AsyncStream: buffered values in order, the end and its error, and the producer told when the
// consumer leaves (cancelled or dropped).
#include <optional>
#include <string>
#include <vector>

#include "AsyncTestSupport.h"
#include "LorvaneAsync/AsyncStream.h"

namespace lorvane::async::testing {
namespace async_stream_test {
namespace {

using AsyncStreamTest = AsyncTest;
using Termination = AsyncStreamTermination;

// Reads a stream to its end, noting each value and how the reading ended.
struct Reader {
    // Holds only what was read before the reading stopped. When it stops with an error, the values
    // before that error are still here to compare.
    std::vector<int> values;
    // Stays empty while the reading is still waiting, so an empty text means neither the end nor
    // an error has been met.
    std::string ending;

    // Runs as a task that uses both this Reader and the stream by reference, so the test must keep
    // both until it ends. A cancellation or a LoadError is turned into text and not rethrown, so
    // the task then finishes normally and its handle holds no error.
    Task<void> readAll(AsyncStream<int>& stream) {
        try {
            // The condition tests whether a value is there, not the value itself: the 0 that comes
            // first in the ordering test must not end the loop.
            while (std::optional<int> value = co_await stream.next()) {
                values.push_back(*value);
            }
            ending = "end";
        } catch (const CancellationError&) {
            ending = "cancelled";
        } catch (const LoadError& error) {
            ending = error.detail;
        }
    }
};

TEST_F(AsyncStreamTest, DeliversEveryValueInOrderThenEndsWhenFinished) {
    auto [stream, producer] = AsyncStream<int>::makeStream();
    std::vector<Termination> terminations;
    producer.setOnTermination([&](Termination reason) { terminations.push_back(reason); });
    for (int value = 0; value < 1000; ++value) {  // buffered without bound before anyone reads
        EXPECT_TRUE(producer.yield(value));
    }

    Reader reader;
    // Spawning only queues the reader, so all 1000 values are already in the buffer when it first
    // runs.
    auto reading = spawn(executor, reader.readAll(stream));
    executor.runUntilIdle();
    EXPECT_EQ(reader.values.size(), 1000u);
    EXPECT_FALSE(reading.isFinished());  // waits for more

    producer.yield(1000);
    EXPECT_EQ(reader.values.size(), 1000u);  // the consumer runs from the executor, never inline
    // Two values and the end now wait together. The reader must take 1000 and 1001 before it sees
    // the end.
    producer.yield(1001);
    producer.finish();
    EXPECT_EQ(terminations, std::vector<Termination>{Termination::finished});  // at finish, not at the read
    // A yield after finish is refused and leaves nothing behind, which the count below confirms.
    EXPECT_FALSE(producer.yield(1002));
    producer.finish();
    executor.runUntilIdle();

    ASSERT_TRUE(reading.isFinished());
    // 0 to 1001 makes 1002 values. Had the refused 1002 been kept, there would be 1003.
    EXPECT_EQ(reader.values.size(), 1002u);
    EXPECT_EQ(reader.values.back(), 1001);
    EXPECT_EQ(reader.ending, "end");
    // The second finish() must not run the handler again.
    EXPECT_EQ(terminations.size(), 1u);
}

TEST_F(AsyncStreamTest, AnErrorComesAfterTheValuesAndOnlyOnce) {
    auto [stream, producer] = AsyncStream<int>::makeStream();
    producer.yield(1);
    producer.yield(2);
    // The error is given while 1 and 2 are still unread. It has to queue behind them, not replace
    // them.
    producer.finish(std::make_exception_ptr(LoadError(3, "refused")));

    Reader reader;
    run(reader.readAll(stream));
    EXPECT_EQ(reader.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(reader.ending, "refused");

    // A new read on the same stream. The first reading used up the error, so this one gets the
    // plain end and run() does not throw.
    auto readAgain = [&]() -> Task<std::optional<int>> { co_return co_await stream.next(); };
    EXPECT_EQ(run(readAgain), std::nullopt);
}

TEST_F(AsyncStreamTest, CancellingTheConsumerEndsTheStreamAtOnce) {
    auto [stream, producer] = AsyncStream<int>::makeStream();
    std::vector<Termination> terminations;
    producer.setOnTermination([&](Termination reason) { terminations.push_back(reason); });

    Reader reader;
    auto reading = spawn(executor, reader.readAll(stream));
    // Buffered before the reader has started. The run below lets it take 7 and wait for more, so
    // cancel() meets a suspended read.
    producer.yield(7);
    executor.runUntilIdle();
    reading.cancel();
    EXPECT_EQ(terminations, std::vector<Termination>{Termination::cancelled});  // inside cancel()
    // Checked before the executor runs: the producer is shut out by cancel() itself, not by the
    // reader's later wake-up.
    EXPECT_FALSE(producer.yield(8));
    EXPECT_TRUE(producer.isTerminated());
    executor.runUntilIdle();

    EXPECT_TRUE(reading.isFinished());
    EXPECT_EQ(reader.values, std::vector<int>{7});
    EXPECT_EQ(reader.ending, "cancelled");
}

// Cancellation wins over the buffer: the 1 is there to be taken, yet the first next() throws.
TEST_F(AsyncStreamTest, AnAlreadyCancelledConsumerReadsNothingBuffered) {
    auto [stream, producer] = AsyncStream<int>::makeStream();
    producer.yield(1);
    Reader reader;
    auto reading = spawn(executor, reader.readAll(stream));
    reading.cancel();  // before it starts
    executor.runUntilIdle();
    EXPECT_TRUE(reader.values.empty());
    EXPECT_EQ(reader.ending, "cancelled");
    EXPECT_TRUE(producer.isTerminated());
}

// The shape every stream fed by a task takes: the producer task is cancelled from onTermination.
TEST_F(AsyncStreamTest, DroppingTheStreamCancelsTheTaskThatFeedsIt) {
    bool producerStopped = false;
    int produced = 0;
    std::optional<AsyncStream<int>> stream;
    // The closure is given the producer and starts the feeding task itself, so whoever owns the
    // stream needs no handle to that task.
    stream.emplace([&](AsyncStream<int>::Producer producer) {
        // The task outlives the closure that starts it, so it takes its own copy of the producer.
        // The captures by reference are to the test's locals and its clock, which last long
        // enough.
        auto feed = [&, producer]() -> Task<void> {
            try {
                for (;;) {
                    co_await clock.sleep(1s);
                    producer.yield(++produced);
                }
            } catch (const CancellationError&) {
                producerStopped = true;
                // Passed on so that the task ends as cancelled. Nobody awaits it, and the last
                // check shows that such an ending is not reported as unhandled.
                throw;
            }
        };
        auto feeding = spawn(executor, feed);
        // The handler keeps a copy of the handle because letting a handle go does not cancel its
        // task. Only the explicit cancel() stops the endless loop.
        producer.setOnTermination([feeding](Termination reason) {
            if (reason == Termination::cancelled) {
                feeding.cancel();
            }
        });
    });

    auto firstTwo = [&]() -> Task<std::vector<int>> {
        std::vector<int> values;
        values.push_back(*co_await stream->next());
        values.push_back(*co_await stream->next());
        co_return values;
    };
    auto reading = spawn(executor, firstTwo);
    executor.runUntilIdle();
    // The feed sleeps again after each value, and both sleeps end within this one advance: 1 comes
    // at 1 s and 2 at 2 s.
    clock.advance(2s);
    ASSERT_TRUE(reading.isFinished());
    EXPECT_EQ(reading.get(), (std::vector<int>{1, 2}));

    // Destroying the stream runs the handler with cancelled, which cancels the feed. Its catch
    // block runs only when the executor does.
    stream.reset();
    executor.runUntilIdle();
    EXPECT_TRUE(producerStopped);
    EXPECT_EQ(clock.sleeperCount(), 0u);
    // A feed still running would add five more values here, at 3 s to 7 s.
    clock.advance(5s);
    EXPECT_EQ(produced, 2);
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(AsyncStreamTest, ATerminationHandlerSetAfterTheEndRunsAtOnce) {
    std::vector<Termination> terminations;
    {
        // The stream and producer of this block go at its end, after finish(). The final
        // comparison shows that this adds no second termination.
        auto [stream, producer] = AsyncStream<int>::makeStream();
        producer.finish();
        producer.setOnTermination([&](Termination reason) { terminations.push_back(reason); });
        EXPECT_EQ(terminations, std::vector<Termination>{Termination::finished});
    }
    auto [stream, producer] = AsyncStream<int>::makeStream();
    { AsyncStream<int> gone = std::move(stream); }
    // The stream was moved into an object that is already destroyed, so the handler is told
    // cancelled as soon as it is set.
    producer.setOnTermination([&](Termination reason) { terminations.push_back(reason); });
    EXPECT_EQ(terminations, (std::vector<Termination>{Termination::finished, Termination::cancelled}));
}

TEST_F(AsyncStreamTest, AReadOutlivingItsStreamEndsInsteadOfHanging) {
    // Only the stream is kept from the pair, so nothing in this test can yield a value or finish
    // the stream.
    std::optional<AsyncStream<int>> stream(std::in_place, AsyncStream<int>::makeStream().first);
    auto readOne = [&]() -> Task<std::optional<int>> { co_return co_await stream->next(); };
    auto reading = spawn(executor, readOne);
    executor.runUntilIdle();
    // The task itself is not cancelled here, so its read must give an empty result and not throw
    // CancellationError.
    stream.reset();
    executor.runUntilIdle();
    ASSERT_TRUE(reading.isFinished());
    EXPECT_EQ(reading.get(), std::nullopt);
}

}  // namespace
}  // namespace async_stream_test
}  // namespace lorvane::async::testing
