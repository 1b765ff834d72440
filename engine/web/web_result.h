#pragma once
// How a web request ended. A connection error means no usable HTTP answer arrived (refused,
// unresolvable, TLS failure, time-out, oversized body, forbidden scheme, too many redirects);
// a protocol error means the server answered with a status of 400 or above.
namespace engine {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError };

}  // namespace engine
