#include "record/keys.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "ascii.h"

namespace quilp {
namespace {

constexpr std::string_view kRemoved = "KEY_REMOVED";
constexpr std::size_t kShortest = 6;  // a shorter value is too common to be replaced anywhere else

using Keys = std::set<std::string>;

bool isNamePart(char c) {
  return libquilp::isAlnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool namesKey(std::string_view name) {
  std::string plain;
  for (const char c : name) {
    if (c != '_' && c != '-') {
      plain += static_cast<char>(libquilp::toLower(static_cast<unsigned char>(c)));
    }
  }
  constexpr std::string_view kEnds[] = {"key",    "token",     "secret", "password", "passwd",
                                        "cookie", "signature", "auth",   "session",  "sessionid"};
  return plain == "authorization" || plain == "proxyauthorization" || plain == "sig" ||
         plain == "pwd" || plain == "sid" ||
         std::any_of(std::begin(kEnds), std::end(kEnds), [&plain](std::string_view end) {
           return plain.size() >= end.size() &&
                  plain.compare(plain.size() - end.size(), end.size(), end) == 0;
         });
}

/// The name that ends before `end`.
std::string_view nameBefore(std::string_view text, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && isNamePart(text[start - 1])) {
    --start;
  }
  return text.substr(start, end - start);
}

void replaceValue(std::string& text, std::size_t start, std::size_t end, Keys& keys) {
  const std::string value = text.substr(start, end - start);
  if (value.size() >= kShortest && value != kRemoved) {
    keys.insert(value);
  }
  if (!value.empty()) {
    text.replace(start, value.size(), kRemoved);
  }
}

/// "https://NAME:PASSWORD@host"
void replaceUser(std::string& text, Keys& keys) {
  for (std::size_t at = 0; (at = text.find("://", at)) != std::string::npos;) {
    at += 3;
    const std::size_t end = std::min(text.find_first_of("/?# \"'\t\r\n", at), text.size());
    const std::size_t user = text.rfind('@', end);
    if (user != std::string::npos && user > at && user < end) {
      replaceValue(text, at, user, keys);
    }
  }
}

void replaceIn(std::string& text, Keys& keys) {
  replaceUser(text, keys);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool isEncoded = text.compare(at, 3, "%3D") == 0;
    if ((text[at] == '=' || isEncoded) && namesKey(nameBefore(text, at))) {
      const std::size_t start = at + (isEncoded ? 3 : 1);
      const std::size_t end = std::min(text.find_first_of("&;#\"'<> \t\r\n", start), text.size());
      replaceValue(text, start, std::min(end, text.find("%26", start)), keys);
    }
  }
  replaceUser(text, keys);  // a value that is gone may have hidden one
}

/// Lines "NAME: VALUE" of headers and "NAME = VALUE" of settings.
void replaceInLines(std::string& text, Keys& keys) {
  for (std::size_t line = 0; line < text.size();) {
    const std::size_t sign = text.find_first_of(":=\n", line);
    if (sign == std::string::npos) {
      break;
    }
    std::size_t end = sign;
    if (text[sign] != '\n') {
      const std::string_view name = std::string_view(text).substr(line, sign - line);
      const std::size_t last = name.find_last_not_of(" \t");
      end = std::min(text.find_first_of("\r\n", sign), text.size());
      const std::size_t start = std::min(text.find_first_not_of(" \t\"'", sign + 1), end);
      if (last != std::string_view::npos && namesKey(nameBefore(name, last + 1))) {
        const std::size_t value = text.find_last_not_of(" \t\"'\r\n", end) + 1;
        replaceValue(text, start, std::max(start, std::min(value, end)), keys);
      }
      end = std::min(text.find('\n', line), text.size());
    }
    line = end + 1;
  }
  replaceIn(text, keys);
}

void replaceEverywhere(std::string& text, const Keys& keys) {
  for (const std::string& key : keys) {
    for (std::size_t at = 0; (at = text.find(key, at)) != std::string::npos;
         at += kRemoved.size()) {
      text.replace(at, key.size(), kRemoved);
    }
  }
}

template <class Visit>
void forEachExchange(Recording& recording, Visit visit) {
  std::for_each(recording.addOns.begin(), recording.addOns.end(), visit);
  std::for_each(recording.fetches.begin(), recording.fetches.end(), visit);
}

}  // namespace

std::string withoutKeys(const std::string& text) {
  std::string result = text;
  Keys keys;
  replaceIn(result, keys);
  return result;
}

void removeKeys(Recording& recording, std::string settings) {
  Keys keys;
  replaceInLines(settings, keys);  // only to know what not to keep
  const auto replaceInAll = [&keys](std::vector<std::string>& texts) {
    for (std::string& text : texts) {
      replaceIn(text, keys);
    }
  };
  replaceInAll(recording.words);
  for (auto& file : recording.files) {
    replaceInLines(file.second, keys);
  }
  forEachExchange(recording, [&](Exchange& exchange) {
    replaceInAll(exchange.question);
    replaceInAll(exchange.variables);
    if (exchange.headers) {
      replaceInLines(*exchange.headers, keys);
    }
  });
  for (Exchange& exchange : recording.addOns) {
    if (exchange.answer) {  // an add-on may tell an address that it asked
      replaceIn(*exchange.answer, keys);
    }
  }
  const auto replaceEach = [&keys](std::vector<std::string>& texts) {
    for (std::string& text : texts) {
      replaceEverywhere(text, keys);
    }
  };
  replaceEach(recording.words);
  for (auto& file : recording.files) {
    replaceEverywhere(file.second, keys);
  }
  forEachExchange(recording, [&](Exchange& exchange) {
    replaceEach(exchange.question);
    replaceEach(exchange.variables);
    for (auto* text : {&exchange.headers, &exchange.answer}) {
      if (*text) {
        replaceEverywhere(**text, keys);
      }
    }
  });
}

}  // namespace quilp
