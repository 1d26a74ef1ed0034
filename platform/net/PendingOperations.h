#pragma once
// Outside operations in flight: web requests today (the connection probe, the cloud sync). Their
// time-outs are counted on the engine's clock, which headless runs on a simulated clock far
// faster than the wall clock; a loop that steps that clock keeps it no faster than real time
// while this count is above zero, so an answer has the real time it is given to arrive.
namespace Platform::PendingOperations {

int Count();

// Raised for as long as the token lives; movable, so it can travel with the operation.
class Token {
public:
    Token();
    ~Token();
    Token(Token&& other) noexcept : live(other.live) { other.live = false; }
    Token& operator=(Token&&) = delete;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    // Lowers the count now instead of at the end of the token's life.
    void Release();

private:
    bool live = true;
};

} // namespace Platform::PendingOperations
