// The logger exports in a library of their own, until the tests can load ZRSvc itself.
