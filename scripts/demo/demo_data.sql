/* Demo data set on top of the fixture scripts: what the demo installation shows. */
