#pragma once
// An environment variable set (or unset) for one scope of a test, put back
// as it was at the scope's end.

#include <cstdlib>
#include <optional>
#include <string>

namespace tv::test {

class EnvironmentVariable {
public:
    // value nullopt: the variable is unset.
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvironmentVariable() { set(old_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) ::setenv(name_, value->c_str(), 1);
        else ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace tv::test
