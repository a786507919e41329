// What our C++20 needs from clang-14's wasm target: exceptions across calls, co_await coroutines,
// std::filesystem on the in-memory file system, and the header-only libraries as the engine uses them.
#include <CLI/CLI.hpp>
#include <coroutine>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

int failures = 0;

// A failed expectation is only counted, so the remaining checks still run and `main` turns the
// count into the exit code.
void expect(bool ok, const std::string& what) {
  fmt::print("{} {}\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++failures;
}

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throwing from a function of its own makes the exception unwind through a call before it is
// caught.
[[noreturn]] void loadMissing(const std::string& name) { throw LoadError("missing " + name); }

void checkExceptions() {
  std::string caught;
  try {
    std::vector<int> guard(3);  // a destructor runs while unwinding
    loadMissing("level.json");
  } catch (const std::runtime_error& error) {
    caught = error.what();
  }
  expect(caught == "missing level.json", "exception thrown in one function is caught as its base in another");
}

// A generator-like task: each co_await hands one value back to the caller.
struct Steps {
  struct promise_type {
    int value = 0;
    Steps get_return_object() { return Steps{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body does not start on the call; its first statement runs at the first `resume()`.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Suspending at the end keeps the frame alive, so `done()` and the promise can still be read
    // until the destructor frees it.
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int v) { value = v; return {}; }
    void return_void() {}
    // Rethrowing passes an exception from the body out of `resume()` to whoever called it.
    void unhandled_exception() { throw; }
  };
  const std::coroutine_handle<promise_type> handle;  // C++20's handle destroys through a const handle
  // Each object owns its frame. Returning one works without a copy; a copied object would destroy
  // the same frame twice.
  ~Steps() { handle.destroy(); }
};

// A child task its parent awaits, as the engine's routines nest: the awaiting side only records the
// child and a scheduler resumes one, then the other. (A handle returned from await_suspend, symmetric
// transfer, needs wasm tail calls: -mtail-call.)
struct Task {
  struct promise_type {
    std::coroutine_handle<promise_type> parent;
    std::coroutine_handle<promise_type> child;
    int result = 0;
    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_value(int value) { result = value; }
    void unhandled_exception() { throw; }
  };
  const std::coroutine_handle<promise_type> handle;
  ~Task() { handle.destroy(); }
  bool await_ready() const noexcept { return false; }
  // Links the two frames both ways and returns control to the scheduler. The child has not started
  // yet, as its initial suspend holds it until `runToEnd` resumes it.
  void await_suspend(std::coroutine_handle<promise_type> parent) const noexcept {
    parent.promise().child = handle;
    handle.promise().parent = parent;
  }
  // Runs when the parent is resumed, which the scheduler does only after the child is done. The
  // awaited temporary lives to the end of the full expression, so its result is still there.
  int await_resume() const { return handle.promise().result; }
};

Task coinsFor(int level) { co_return level * 100; }

// Awaits three children in turn: 100 + 200 + 300 = 600.
Task runTotal() {
  int total = 0;
  for (int level = 1; level <= 3; ++level) total += co_await coinsFor(level);
  co_return total;
}

// Resumes the innermost awaited task until the outermost one is done.
void runToEnd(std::coroutine_handle<Task::promise_type> top) {
  // The first pass runs `runTotal` up to its first await, which records a child. The next pass
  // descends to that child, resumes it to its end and steps back to the parent, which then asks
  // for level 2. Taking the child with `exchange` clears the link, so a finished child is not
  // entered again.
  auto current = top;
  while (!top.done()) {
    while (current.promise().child) current = std::exchange(current.promise().child, nullptr);
    current.resume();
    if (current.done() && current.promise().parent) current = current.promise().parent;
  }
}

struct NextFrame {
  int* frames;
  bool await_ready() const noexcept { return false; }
  // Only counts the frame. The handle is not kept, because the loop in `checkCoroutines` does the
  // resuming.
  void await_suspend(std::coroutine_handle<>) const noexcept { ++*frames; }
  void await_resume() const noexcept {}
};

// Each number suspends twice, once for the frame and once for the yield, so counting down from 3
// takes six resumes and a seventh to finish.
Steps countdown(int from, int* frames) {
  for (int i = from; i > 0; --i) {
    co_await NextFrame{frames};
    co_yield i;
  }
}

void checkCoroutines() {
  int frames = 0;
  Steps steps = countdown(3, &frames);
  std::vector<int> seen;
  for (steps.handle.resume(); !steps.handle.done(); steps.handle.resume()) {
    // After a resume that stopped at `NextFrame` there is no new value. Zero can stand for that
    // because the countdown yields only positive numbers, and clearing it keeps a number from
    // being recorded twice.
    if (steps.handle.promise().value) seen.push_back(steps.handle.promise().value);
    steps.handle.promise().value = 0;
  }
  expect(seen == std::vector<int>{3, 2, 1} && frames == 3, "co_await and co_yield resume in order");

  Task total = runTotal();
  runToEnd(total.handle);
  expect(total.handle.promise().result == 600, "a task awaits child tasks resumed by a scheduler");
}

void checkFilesystem() {
  namespace fs = std::filesystem;
  const fs::path root = "/data/wakefire";
  fs::create_directories(root / "saves");
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // rename.
  std::ofstream(root / "saves" / "manager.tmp") << "coins=120";
  fs::rename(root / "saves" / "manager.tmp", root / "saves" / "manager.quirn");
  std::string text;
  std::getline(std::ifstream(root / "saves" / "manager.quirn"), text);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(root / "saves")) entries += entry.is_regular_file();
  expect(text == "coins=120" && entries == 1 && !fs::exists(root / "saves" / "manager.tmp"),
         "std::filesystem writes, renames over, lists and reads back on MEMFS");
  std::error_code error;
  // The overload taking an error code reports the failure there and does not throw.
  fs::file_size(root / "absent", error);
  expect(static_cast<bool>(error), "std::filesystem reports a missing file as an error code");
  // Three entries go: the file, `saves` and the root itself.
  expect(fs::remove_all(root) == 3 && !fs::exists(root), "std::filesystem removes a tree");
}

void checkHeaderOnlyLibraries() {
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
  // glm stores columns, so index 3 is the fourth column, which holds the translation.
  expect(moved[3] == glm::vec4(1, 2, 3, 1), "glm translates");
  // 2.25 is exact in binary and lies halfway, so it rounds to the even digit, 2.2, padded to five
  // characters.
  expect(fmt::format("{:>5.1f}|{}", 2.25, "boat") == "  2.2|boat", "fmt formats (header-only)");
  spdlog::info("spdlog logs (header-only, fmt external)");
  CLI::App app{"check"};
  int levels = 0;
  app.add_option("--levels", levels);
  const char* argv[] = {"check", "--levels", "30"};
  app.parse(3, argv);
  expect(levels == 30, "CLI11 parses an option");
  bool rejected = false;
  try {
    // The text cannot be converted to the `int` bound to the option, which raises an error derived
    // from `ParseError`.
    const char* bad[] = {"check", "--levels", "thirty"};
    app.parse(3, bad);
  } catch (const CLI::ParseError&) {
    rejected = true;
  }
  expect(rejected, "CLI11 rejects a bad value by exception");
}

}  // namespace

int main() {
  checkExceptions();
  checkCoroutines();
  checkFilesystem();
  checkHeaderOnlyLibraries();
  return failures == 0 ? 0 : 1;
}
