// placeholder until the table of kinds lands
