#!/usr/bin/python3
"""make serve: serves the built page (make web's build-web/site) on
127.0.0.1, on port 8000 or, when that is taken, on a port the system finds
free, and prints its address. Ctrl-C ends it.
Usage: serve.py [SITE] (build-web/site)"""

import functools
import http.server
import os
import sys

PORT = 8000


class Handler(http.server.SimpleHTTPRequestHandler):
    # The page compiles its wasm as it streams in only when it comes as such.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}


def serve(site):
    if not os.path.isfile(os.path.join(site, "index.html")):
        print("serve: %s holds no page: make web builds it" % site, file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), handler)
    except OSError as error:
        print("serve: port %d is taken (%s); a free one instead" % (PORT, error.strerror), file=sys.stderr)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with server:
        address = "http://127.0.0.1:%d/" % server.server_address[1]
        print("The page of %s is at %s (the sample data set: %s?demo). Ctrl-C ends it." % (site, address, address),
              flush=True)
        server.serve_forever()
    return 0


def main():
    try:
        return serve(sys.argv[1] if len(sys.argv) > 1 else "build-web/site")
    except KeyboardInterrupt:
        return 0
    except OSError as error:
        print("serve: %s" % error, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
