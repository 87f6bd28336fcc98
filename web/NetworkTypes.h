// The sockets of the web view's network thread, bound to its io_context's own executor type: the
// type-erased default executor costs a copy through a table, and a work count taken through one,
// in every operation of every connection, which a hundred viewers pay thirty times a second each.
#pragma once

#include <boost/asio/basic_socket_acceptor.hpp>
#include <boost/asio/basic_stream_socket.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/basic_stream.hpp>

namespace network {

using Executor = boost::asio::io_context::executor_type;
using Acceptor = boost::asio::basic_socket_acceptor<boost::asio::ip::tcp, Executor>;
using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;
// A socket with the time limits of a plain HTTP connection.
using TimedStream = boost::beast::basic_stream<boost::asio::ip::tcp, Executor>;

} // namespace network
