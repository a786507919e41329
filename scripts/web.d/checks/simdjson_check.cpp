// simdjson parses a document with the kernel wasm32 gets, and reports bad input as an error.
#include <cstdio>
#include <simdjson.h>
#include <string_view>

int main() {
  // simdjson may read past the end of its input, so the literal carries the extra padding it
  // requires.
  const simdjson::padded_string json = R"({"level": 3, "coins": 1250, "boats": [{"name": "Skiff", "speed": 4.5}]})"_padded;
  simdjson::ondemand::parser parser;
  auto document = parser.iterate(json);
  // On-demand parsing walks the text forwards, and the fields are asked for in the order they
  // stand.
  const int64_t level = document["level"].get_int64();
  const int64_t coins = document["coins"].get_int64();
  std::string_view name;
  double speed = 0;
  for (auto boat : document["boats"]) {
    // The view points into the parser's buffer, so the parser must outlive the comparison below.
    name = boat["name"].get_string();
    speed = boat["speed"].get_double();
  }
  const bool parsed = level == 3 && coins == 1250 && name == "Skiff" && speed == 4.5;

  simdjson::dom::parser domParser;
  // The DOM parser reads the whole document at once, so the missing end surfaces here.
  const bool rejected = domParser.parse(R"({"level": 3,)"_padded).error() != simdjson::SUCCESS;
  const auto kernel = simdjson::get_active_implementation()->name();
  std::printf("parsed: %s, bad input rejected: %s, kernel: %s\n", parsed ? "yes" : "no",
              rejected ? "yes" : "no", std::string(kernel).c_str());
  // Any kernel but the fallback also fails the check.
  return parsed && rejected && kernel == "fallback" ? 0 : 1;
}
