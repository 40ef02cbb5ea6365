// Where the users stand.
