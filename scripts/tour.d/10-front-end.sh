# The command front end: version, help and the usage error.
on_board zy-m -v
on_board zy-m -h
on_board zy-m -bogus || true
